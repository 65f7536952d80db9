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

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    hits="$(git ls-files -z | xargs -0 grep -nIE "$address" -- 2>/dev/null)"
    messages="$(git log --format='%h %s%n%b' | grep -E "$address")"
else
    hits="$(grep -rnIE --exclude-dir=build "$address" .)"
    messages=""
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
report "commit message" "$messages"
summary
