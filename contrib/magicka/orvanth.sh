#!/bin/sh
# Orvanth for Magicka: $1 is the node, and Magicka's node folder holds the
# door32.sys it wrote for this caller.
exec /usr/games/orvdoor --dir /home/magicka/doors/orvanth "$1" "/D=/home/magicka/MagickaBBS/node$1/door32.sys"
