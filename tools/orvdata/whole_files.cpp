#include "tools/orvdata/whole_files.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace orv::orvdata {

bool read_whole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return !in.bad();
}

bool write_whole(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".orvdata-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace orv::orvdata
