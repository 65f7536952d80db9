#!/usr/bin/env bash
# The project names no network address, a package archive's or a registry's least of all: the
# install script takes its archives from the machine's own apt configuration, and a machine
# behind a mirror or a proxy could reach no other. Every file of the tree and every commit
# message is held to it.
# Usage: check_addresses.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/check-kit.sh"
cd "$1" || exit 2

# scheme://host, and the forms apt's own files give an archive in
address='[[:alpha:]][[:alnum:]+.-]*://[^[:space:]/"'"'"']'
address+='|^[[:space:]]*deb(-src)?[[:space:]]|^[[:space:]]*URIs:'

# The tree's files by their paths from its top, as a clone and an exported tree (git archive)
# both name them. git answers only for the top of a work tree it is willing to read (not for a
# tree inside another one's, nor for one it refuses as owned by someone else); elsewhere the
# files are read as they lie, .git and the build trees left out.
top="$(pwd -P)"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
    hits="$(git ls-files -z --cached --others --exclude-standard |
        xargs -0 grep -nIE "$address" -- 2>/dev/null)"
    history=yes
else
    hits="$(grep -rnIE --exclude-dir=.git --exclude-dir=build "$address" . | sed 's|^\./||')"
    history=no
fi
# This file's own pattern is the one place the forms are written.
hits="$(grep -v '^tests/wine/static/check_addresses.sh:' <<<"$hits")"
report() {  # what, hits
    if [ -z "$2" ]; then
        pass "no $1 names a network address"
    else
        fail "a $1 names a network address"
        echo "$2" | sed 's/^/  /'
    fi
}
report file "$hits"
if [ "$history" = yes ]; then
    report "commit message" "$(git log --format='%h %s%n%b' | grep -E "$address")"
else
    echo "note $top is not a git work tree that git reads here: no commit message was read"
fi
summary
