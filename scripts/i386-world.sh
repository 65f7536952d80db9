#!/usr/bin/env bash
# Runs a command where Wine can start 32-bit Windows programs.
#
# Where the kernel runs 32-bit x86 code, the command simply runs. Where it refuses it, the
# command runs in a private user and mount namespace whose own binfmt_misc hands 32-bit ELF
# programs (Wine's 32-bit loader and what it starts) to qemu-i386; nothing changes for the rest
# of the machine. Where neither works, the command runs as it is and the caller, which asked
# tesmira_i386_support first, falls back to the 64-bit twin and says so.
#
# Inside, TESMIRA_I386_WORLD is set, so that scripts started from the command do not enter
# again. You are root only inside: prepare what needs the machine's root (chattr +i) before
# entering. One wineserver serves a prefix: a prefix used inside is used only inside.
#
# Usage: i386-world.sh COMMAND [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "${1:-}" = --inside ]; then
    qemu="$2"
    shift 2
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    # 32-bit little-endian ELF executables and shared objects for i386 (e_machine 3); flag F
    # opens the interpreter now, so it need not be reachable from the program's own mounts.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf '%s' ":tesmira-i386:M::$magic:$mask:$qemu:F" >/proc/sys/fs/binfmt_misc/register
    export TESMIRA_I386_WORLD=emulated
    exec "$@"
fi

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
source "$here/wine-env.sh"
if [ -n "${TESMIRA_I386_WORLD:-}" ] || [ "$(tesmira_i386_support)" != emulated ]; then
    exec "$@"
fi
exec unshare --user --map-root-user --mount --fork "$here/i386-world.sh" --inside \
    "$(tesmira_qemu_i386)" "$@"
