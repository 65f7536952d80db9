#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine (as root, or with sudo).
# Packages come from the archives the machine's apt is already set up for; the one suite this
# adds, bookworm-backports, is added on that same archive, and only where it is needed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo dpkg --add-architecture i386
$sudo apt-get update -q
$sudo apt-get install -y -q \
    cmake make g++ libgtest-dev googletest clang clang-format clang-tidy libclang-rt-14-dev \
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 \
    wine wine32:i386 wine64 xvfb xauth xdotool imagemagick fonts-wqy-zenhei locales \
    python3 python3-pil procps >/dev/null
# Wine takes its ANSI code page from the locale, which must exist on the machine: without it
# Wine still reports 936 but no file name with Chinese characters opens.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
    $sudo sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi

# Where the kernel refuses 32-bit x86 code, Wine's 32-bit half runs under qemu-i386, which must
# be version 10: bookworm's own 7.2 ignores MAP_FIXED_NOREPLACE and Wine's start-up fails under
# it. Version 10 comes from bookworm-backports. Wine was installed just now, so the question is
# asked afresh, whatever a caller may have been told before.
unset TESMIRA_I386_SUPPORT
source "$here/wine-env.sh"
[ "$TESMIRA_I386_SUPPORT" = none ] || exit 0
tesmira_qemu_i386 >/dev/null && exit 0

# Debian's own archive for bookworm, as apt reads it from the machine's own sources, one-line and
# deb822 alike: the one whose release file says Origin Debian and Codename bookworm, however the
# sources name the suite (bookworm, oldstable, stable), and never a vendor's repository that
# calls its suite bookworm too, nor Debian's security archive (bookworm-security). apt knows a
# release file's fields once an update has fetched it. (Under pipefail the filters here read
# apt's list to its end: one that stopped at its first match would fail apt with SIGPIPE.)
debian_archive_of() {  # CODENAME
    apt-get indextargets --format '$(ORIGIN)|$(CODENAME)|$(REPO_URI)' |
        awk -F'|' -v codename="$1" '$1 == "Debian" && $2 == codename && !found++ { print $3 }'
}

# Debian's backports archive names itself apart in its release file, whatever the sources call
# the suite (bookworm-backports, oldstable-backports). Only this one is trusted for qemu: a
# vendor's repository may call a suite of its own bookworm-backports too.
backports_origin='Debian Backports'
backports_suite_fetched() {
    apt-get indextargets --format '$(ORIGIN)|$(CODENAME)' |
        grep -xF "$backports_origin|bookworm-backports" >/dev/null
}

# Written in the sources for ARCHIVE, fetched or not (without --no-release-info apt lists only
# what an update has fetched). The update above has told that it cannot be had; written again,
# apt would warn on every update that it is configured twice.
backports_suite_written() {  # ARCHIVE
    apt-get indextargets --no-release-info --format '$(REPO_URI)|$(RELEASE)' |
        grep -xF "$1|bookworm-backports" >/dev/null
}

# apt-get update only warns, and succeeds, where an archive cannot be reached: the suite is there
# once its release file was fetched. One that was not is taken out again, or every later update
# would warn of it.
add_backports() {  # ARCHIVE
    local list=/etc/apt/sources.list.d/tesmira-backports.sources
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    {
        echo 'Types: deb'
        echo "URIs: $1"
        echo 'Suites: bookworm-backports'
        echo 'Components: main'
        [ ! -f "$keyring" ] || echo "Signed-By: $keyring"
    } | $sudo tee "$list" >/dev/null
    $sudo apt-get update -q && backports_suite_fetched && return 0
    $sudo rm -f "$list"
    $sudo apt-get update -q >/dev/null 2>&1 || true
    return 1
}

# One line on why the 64-bit twin will run, and the script still succeeds: all else is there.
give_up() {  # REASON
    echo "install-deps: this kernel refuses 32-bit x86 code and $1, so the 64-bit twin will run" \
        "instead of the 32-bit setup.exe" >&2
    exit 0
}

archive="$(debian_archive_of bookworm)"
backports_suite_fetched ||
    { [ -n "$archive" ] && ! backports_suite_written "$archive" && add_backports "$archive"; } ||
    give_up "Debian's bookworm-backports, which has qemu-user 10, cannot be had"
# The target release by the release file's fields, not by the suite's name: Debian's backports
# gets its priority, not a vendor's suite of that name.
$sudo apt-get install -y -q -t "o=$backports_origin,n=bookworm-backports" qemu-user >/dev/null ||
    give_up "qemu-user could not be installed from Debian's bookworm-backports"
if ! tesmira_qemu_i386 >/dev/null; then
    arrived="$(qemu-i386 --version 2>/dev/null | head -n 1)"
    give_up "the qemu-i386 installed from Debian's bookworm-backports does not run Wine"\
" (${arrived:-no qemu-i386}; version 10 or later does)"
fi
