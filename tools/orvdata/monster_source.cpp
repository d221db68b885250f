/*
 * Converts monster names between a text with one name a line and fixed 20-byte records. A name's
 * place in the list is its only link to a level, so reading, writing and showing keep the order.
 * Problems go into the CheckResult while the names are still returned, so the caller must check it
 * before using the list.
 */
#include "tools/orvdata/monster_source.hpp"

namespace orv::orvdata {
namespace {

constexpr std::size_t names_a_level = combat::monsters_a_level;

}  // namespace
std::vector<std::string> read_monster_source(const std::string& file, const std::string& text, CheckResult& result) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // Comment lines skip the checks and add no name, but the loop header still counts them, so
        // reported line numbers match the file.
        if (!name.empty() && name[0] == '#') continue;
        bool shown = true;
        for (std::size_t k = 0; k < name.size() && shown; ++k) {
            auto c = static_cast<unsigned char>(name[k]);
            if (c < 32 || c >= 127) {
                result.add_error({file, line, static_cast<int>(k + 1),
                                  "byte " + std::to_string(c) + " would not show on a caller's screen"});
                shown = false;
            }
        }
        if (name.find_first_not_of(' ') == std::string::npos)
            result.add_error({file, line, 0, "a monster needs a name"});
        else if (name.size() > monster_name_width)
            result.add_error(
                {file, line, 0, "name has " + std::to_string(name.size()) + " bytes, at most 20 fit in mon.dat"});
        // A faulty name is kept too, so that one bad line does not also upset the count of 100.
        names.push_back(name);
    }
    if (names.size() != monster_count)
        result.add_error(
            {file, 0, 0, "has " + std::to_string(names.size()) + " names, not 100 (ten for each level 1 to 10)"});
    return names;
}

std::string monster_file_bytes(const std::vector<std::string>& names) {
    std::string bytes;
    for (const auto& name : names) {
        // Cut, then padded: a 3-byte name gets 17 blanks, and record n, counted from 0, starts at
        // byte n * 20.
        std::string record = name.substr(0, monster_name_width);
        record.resize(monster_name_width, ' ');
        bytes += record;
    }
    return bytes;
}

std::string monster_file_text(const std::string& bytes) {
    std::string text;
    // A trailing part of a record is dropped: 45 bytes show 2 names.
    std::size_t records = bytes.size() / monster_name_width;
    for (std::size_t n = 0; n < records; ++n) {
        if (n % names_a_level == 0) text += "# level " + std::to_string(n / names_a_level + 1) + "\n";
        std::string name = bytes.substr(n * monster_name_width, monster_name_width);
        // For a record of blanks the search gives npos, and npos + 1 wraps to 0, so the whole name
        // is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '.';
        text += name + "\n";
    }
    return text;
}

}  // namespace orv::orvdata
