# Sourced with a Wine prefix's folder: sets the environment that every Wine command of the build
# and its tests runs in. Quiet, 64-bit, and kept inside the prefix: Wine's menu builder would
# write entries for the installer's shortcuts into the home folder, and a missing Mono or Gecko
# would be offered for download.
export WINEPREFIX="$1"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
