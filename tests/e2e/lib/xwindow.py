"""The X server as the checks' players see and touch it, in their own process: a window's pixels
(a reading takes a millisecond, where a screenshot program started for it may take seconds on a
busy machine and miss a moment that lasts a fraction of one), screenshots, the close request.

    python3 xwindow.py close WINDOW_ID   sends the window the closing request a window manager's
                                         close box sends (WM_DELETE_WINDOW), with or without one
"""
import ctypes
import os
import subprocess
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_void_p),
                ("funcs", ctypes.c_void_p * 6)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetSubImage.restype = ctypes.POINTER(XImage)
x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                             ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                             ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def display():
    d = x11.XOpenDisplay(None)
    if not d:
        raise SystemExit("no X display")
    return d


class Region:
    """A rectangle of a window (the root window: of the screen), read as it is made and again
    with each read(): px holds its rows of 4-byte pixels (blue, green, red, unused), stride bytes
    apart."""

    def __init__(self, d, win, x, y, w, h):
        self.d, self.win, self.x, self.y, self.w, self.h = d, win, x, y, w, h
        self.img = x11.XGetImage(d, win, x, y, w, h, ALL_PLANES, ZPIXMAP)
        if not self.img:
            raise RuntimeError("cannot read the window")
        self.stride = self.img.contents.bytes_per_line
        self.px = ctypes.string_at(self.img.contents.data, self.stride * self.h)

    def __del__(self):
        if getattr(self, "img", None):
            x11.XDestroyImage(self.img)

    def read(self):
        x11.XGetSubImage(self.d, self.win, self.x, self.y, self.w, self.h, ALL_PLANES, ZPIXMAP, self.img, 0, 0)
        self.px = ctypes.string_at(self.img.contents.data, self.stride * self.h)
        return self.px

    def rgb(self, x, y):
        i = y * self.stride + x * 4
        return self.px[i + 2], self.px[i + 1], self.px[i]


def screen(d, x, y, w, h):
    """What the player sees in a rectangle of the screen."""
    return Region(d, x11.XDefaultRootWindow(d), x, y, w, h)


def shot(name):
    """A screenshot of the screen into the check's folder ($OUT), bounded like the checks' own."""
    if os.environ.get("OUT"):
        subprocess.run(["timeout", "20", "import", "-window", "root", os.path.join(os.environ["OUT"], name + ".png")])


def close(d, win):
    e = Event()
    e.xclient.type = 33  # ClientMessage
    e.xclient.window = win
    e.xclient.message_type = x11.XInternAtom(d, b"WM_PROTOCOLS", 0)
    e.xclient.format = 32
    e.xclient.data[0] = x11.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(d, win, 0, 0, ctypes.byref(e))
    x11.XSync(d, 0)  # the request has reached the server before this client goes


if __name__ == "__main__":
    if sys.argv[1:2] != ["close"] or len(sys.argv) != 3:
        sys.exit(__doc__)
    close(display(), int(sys.argv[2], 0))
