#!/usr/bin/python3
"""The bench's view of a window's first paint: prints the Unix time at which a screen area first
shows what it then keeps showing for a second, that is the window's complete first paint.

Usage: await_paint.py X Y WIDTH HEIGHT READY-FILE DISPLAY
READY-FILE appears once it is watching, so that the program can be started after it; it exits
1 when the area has not settled within 60 s.
"""

import hashlib
import sys
import time

from PIL import ImageGrab


def main():
    x, y, width, height = (int(a) for a in sys.argv[1:5])
    ready, display = sys.argv[5], sys.argv[6]
    open(ready, "w").close()
    frames = []  # (time, digest) of each new look of the area, the empty screen first
    deadline = time.time() + 60
    while time.time() < deadline:
        now = time.time()
        shot = ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay=display)
        digest = hashlib.md5(shot.tobytes()).digest()
        if not frames or frames[-1][1] != digest:
            frames.append((now, digest))
        elif len(frames) > 1 and now - frames[-1][0] > 1.0:
            settled = frames[-1][1]
            print(f"{next(t for t, d in frames if d == settled):.6f}")
            return 0
        time.sleep(0.005)
    return 1


if __name__ == "__main__":
    sys.exit(main())
