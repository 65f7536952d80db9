#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine (as root, or with sudo).
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo dpkg --add-architecture i386
# qemu-user 10 from bookworm-backports runs Wine's 32-bit half where the kernel refuses 32-bit
# code; bookworm's own 7.2 ignores MAP_FIXED_NOREPLACE and Wine's start-up fails under it.
backports=/etc/apt/sources.list.d/tesmira-backports.list
if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo 'deb http://deb.debian.org/debian bookworm-backports main' | $sudo tee "$backports" >/dev/null
fi
$sudo apt-get update -q
$sudo apt-get install -y -q \
    cmake make g++ libgtest-dev googletest clang clang-format libclang-rt-14-dev \
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 \
    wine wine32:i386 wine64 xvfb xauth xdotool imagemagick fonts-wqy-zenhei locales \
    python3 python3-pil procps >/dev/null
$sudo apt-get install -y -q -t bookworm-backports qemu-user >/dev/null
# Wine takes its ANSI code page from the locale, which must exist on the machine: without it
# Wine still reports 936 but no file name with Chinese characters opens.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
    $sudo sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi
