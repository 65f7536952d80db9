#!/usr/bin/python3
"""The bench's view of the installation's writes: watches a folder, and every folder in it or
made in it, until it gets TERM, then prints "SECONDS FILES": the seconds the files took to be
written, summed over the files, and how many they were. A file's time runs from the creation of
its temporary file to the close after its last write, as inotify reports them. (The files' own
birth and modification times cannot tell: one is kept to the kernel's 4 ms tick and the other
is not, which adds some 2 ms to every file.)

Usage: watch_writes.py FOLDER READY-FILE
READY-FILE appears once every folder there is watched.
"""

import ctypes
import os
import select
import signal
import struct
import sys
import time

IN_CLOSE_WRITE, IN_CREATE, IN_ISDIR = 0x8, 0x100, 0x40000000


def main():
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init()
    folders = {}

    def watch(path):
        wd = libc.inotify_add_watch(fd, os.fsencode(path), IN_CREATE | IN_CLOSE_WRITE)
        folders[wd] = path

    for folder, _, _ in os.walk(sys.argv[1]):
        watch(folder)
    open(sys.argv[2], "w").close()
    created, spans = {}, []
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    while not stopping:
        try:
            if not select.select([fd], [], [], 0.05)[0]:
                continue
        except InterruptedError:
            continue
        now = time.time()
        data = os.read(fd, 65536)
        at = 0
        while at < len(data):
            wd, mask, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0").decode("utf-8", "replace")
            at += 16 + length
            path = os.path.join(folders.get(wd, ""), name)
            if mask & IN_CREATE and mask & IN_ISDIR:
                watch(path)
            elif mask & IN_CREATE:
                created[path] = now
            elif mask & IN_CLOSE_WRITE and path in created:
                spans.append(now - created.pop(path))
    print(f"{sum(spans):.4f} {len(spans)}")


if __name__ == "__main__":
    main()
