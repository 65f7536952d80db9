#!/usr/bin/python3
"""Checks that a folder holds every file of the manifest with exactly the listed length.

Usage: check_payload.py MANIFEST DIR [--stamp FILE]

Exit status 1 with one message per missing or wrong-length file; otherwise one summary line.
With --stamp, FILE records each file's length and modification time and is rewritten only when
that record changes, so the build re-embeds the files exactly when one of them has changed.
"""

import argparse
import sys
from pathlib import Path

from make_payload import local_path, read_manifest


def problems_and_record(entries, folder):
    problems, record = [], []
    for relative, length in entries:
        path = local_path(folder, relative)
        if not path.is_file():
            problems.append(f"{relative}: missing ({path})")
            continue
        status = path.stat()
        if status.st_size != length:
            problems.append(
                f"{relative}: {status.st_size:,} bytes, the manifest says {length:,} ({path})"
            )
        record.append(f"{relative} {status.st_size} {status.st_mtime_ns}\n")
    return problems, "".join(record)


def update_stamp(stamp, record):
    stamp = Path(stamp)
    if stamp.is_file() and stamp.read_text(encoding="utf-8") == record:
        return
    stamp.parent.mkdir(parents=True, exist_ok=True)
    stamp.write_text(record, encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("manifest")
    parser.add_argument("folder")
    parser.add_argument("--stamp", help="file to record the checked files' state in")
    args = parser.parse_args(argv)
    try:
        entries = read_manifest(args.manifest)
    except (OSError, ValueError) as error:
        print(f"check_payload: {error}", file=sys.stderr)
        return 1
    problems, record = problems_and_record(entries, args.folder)
    if problems:
        for problem in problems:
            print(f"check_payload: {problem}", file=sys.stderr)
        print(
            f"check_payload: {len(problems)} of {len(entries)} carried files in "
            f"{args.folder} do not match {args.manifest}",
            file=sys.stderr,
        )
        return 1
    if args.stamp:
        update_stamp(args.stamp, record)
    total = sum(length for _, length in entries)
    print(f"check_payload: {len(entries)} carried files, {total:,} bytes, in {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
