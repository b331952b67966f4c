#!/usr/bin/env python3
"""Counts the pictures an area of the X screen shows: samples it every few
milliseconds with XGetImage (through the X server, so Wine does no work for
it) and counts the changes.

Usage: screen_frames.py X Y WIDTH HEIGHT SECONDS [INTERVAL_MS]
Prints: frames <changes> seconds <s> per_second <f> median_ms <m> samples <n>
where median_ms is the median time between two changes.
"""
import ctypes
import ctypes.util
import statistics
import sys
import time


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage; the rest is never read.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


def main():
    x, y, w, h = (int(v) for v in sys.argv[1:5])
    seconds = float(sys.argv[5])
    interval = (float(sys.argv[6]) if len(sys.argv) > 6 else 5.0) / 1000.0
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("error no display")
        return 1
    root = xlib.XDefaultRootWindow(display)
    z_pixmap, all_planes = 2, 0xFFFFFFFF

    last = None
    changes = []
    samples = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image = xlib.XGetImage(display, root, x, y, w, h, all_planes, z_pixmap)
        if image:
            pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
            xlib.XFree(image.contents.data)
            xlib.XFree(image)
            samples += 1
            if last is not None and pixels != last:
                changes.append(time.monotonic())
            last = pixels
        time.sleep(interval)
    gaps = [(b - a) * 1000.0 for a, b in zip(changes, changes[1:])]
    median = statistics.median(gaps) if gaps else 0.0
    print(f"frames {len(changes)} seconds {seconds:.1f} per_second {len(changes) / seconds:.2f} "
          f"median_ms {median:.1f} samples {samples}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
