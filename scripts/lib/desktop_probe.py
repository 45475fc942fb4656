#!/usr/bin/python3
"""What scripts/check-desktops asks a Wayland compositor, which the X tools cannot see.

  desktop_probe.py shot-mutter OUT.png   the monitor through mutter's ScreenCast API and PipeWire
  desktop_probe.py shot-kwin OUT.png     the workspace through KWin's ScreenShot2 API
  desktop_probe.py native-window TITLE   a native Wayland window, magenta, maximized, until killed
  desktop_probe.py drag-mutter X,Y,X2,Y2  a left-button drag through mutter's RemoteDesktop API: the
                                         compositor's own pointer, as a user's mouse moves it
  desktop_probe.py kwin-windows LOG      KWin's own view of each window (a KWin script's lines,
                                         read back from KWin's log)

Debian's python3 with python3-dbus and python3-gi (GTK 3 for the native window).
"""
import os
import subprocess
import sys
import threading
import time


def session_bus():
    import dbus
    return dbus.SessionBus()


def shot_mutter(out):
    # A screencast session of the primary monitor; one frame of its PipeWire stream as PNG.
    import dbus
    import dbus.mainloop.glib
    from gi.repository import GLib

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = session_bus()
    name = "org.gnome.Mutter.ScreenCast"
    cast = dbus.Interface(bus.get_object(name, "/org/gnome/Mutter/ScreenCast"), name)
    session_path = cast.CreateSession(dbus.Dictionary({}, signature="sv"))
    session = dbus.Interface(bus.get_object(name, session_path), name + ".Session")
    stream_path = session.RecordMonitor("", dbus.Dictionary({"cursor-mode": dbus.UInt32(0)}, signature="sv"))
    loop = GLib.MainLoop()
    nodes = []

    def added(node):
        nodes.append(int(node))
        loop.quit()

    bus.add_signal_receiver(added, signal_name="PipeWireStreamAdded", dbus_interface=name + ".Stream",
                            path=stream_path)
    session.Start()
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    try:
        if not nodes:
            sys.exit("mutter announced no PipeWire stream")
        subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % nodes[0], "num-buffers=1", "!",
                        "videoconvert", "!", "pngenc", "!", "filesink", "location=" + out],
                       check=True, timeout=20)
    finally:
        session.Stop()


def drag_mutter(points):
    import dbus
    import dbus.mainloop.glib
    from gi.repository import GLib

    x0, y0, x1, y1 = (float(v) for v in points.split(","))
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = session_bus()
    rd_name = "org.gnome.Mutter.RemoteDesktop"
    sc_name = "org.gnome.Mutter.ScreenCast"
    remote = dbus.Interface(bus.get_object(rd_name, "/org/gnome/Mutter/RemoteDesktop"), rd_name)
    rd_path = remote.CreateSession()
    rd_object = bus.get_object(rd_name, rd_path)
    rd_session = dbus.Interface(rd_object, rd_name + ".Session")
    session_id = rd_object.Get(rd_name + ".Session", "SessionId", dbus_interface="org.freedesktop.DBus.Properties")
    cast = dbus.Interface(bus.get_object(sc_name, "/org/gnome/Mutter/ScreenCast"), sc_name)
    sc_path = cast.CreateSession(dbus.Dictionary({"remote-desktop-session-id": session_id}, signature="sv"))
    sc_session = dbus.Interface(bus.get_object(sc_name, sc_path), sc_name + ".Session")
    stream = sc_session.RecordMonitor("", dbus.Dictionary({}, signature="sv"))
    loop = GLib.MainLoop()
    bus.add_signal_receiver(lambda node: loop.quit(), signal_name="PipeWireStreamAdded",
                            dbus_interface=sc_name + ".Stream", path=stream)
    rd_session.Start()
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    try:
        button_left = 0x110  # BTN_LEFT
        rd_session.NotifyPointerMotionAbsolute(stream, x0, y0)
        time.sleep(0.3)
        rd_session.NotifyPointerButton(button_left, True)
        for step in range(1, 7):
            time.sleep(0.05)
            rd_session.NotifyPointerMotionAbsolute(stream, x0 + (x1 - x0) * step / 6, y0 + (y1 - y0) * step / 6)
        time.sleep(0.2)
        rd_session.NotifyPointerButton(button_left, False)
        time.sleep(0.3)
    finally:
        rd_session.Stop()


def shot_kwin(out):
    # The raw image comes through a pipe; its size and QImage format in the answer.
    import dbus

    bus = session_bus()
    shot = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
    read_end, write_end = os.pipe()
    data = bytearray()

    def drain():
        with os.fdopen(read_end, "rb") as pipe:
            data.extend(pipe.read())

    reader = threading.Thread(target=drain)
    reader.start()
    try:
        results = shot.CaptureWorkspace(dbus.Dictionary({"include-cursor": False}, signature="sv"),
                                        dbus.types.UnixFd(write_end), timeout=20)
    finally:
        os.close(write_end)
    reader.join(20)
    width, height, stride, image_format = (int(results[k]) for k in ("width", "height", "stride", "format"))
    if image_format not in (4, 5, 6):  # RGB32, ARGB32, ARGB32 premultiplied: BGRA in memory
        sys.exit("KWin answered with image format %d" % image_format)
    rows = b"".join(bytes(data[y * stride:y * stride + width * 4]) for y in range(height))
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "bgra:-", "png:" + out],
                   input=rows, check=True, timeout=20)


def native_window(title):
    os.environ["GDK_BACKEND"] = "wayland"
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    GLib.set_prgname("kirandel-native")  # its class for the compositor
    css = Gtk.CssProvider()
    css.load_from_data(b"window { background-color: #ff00ff; }")
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)
    window = Gtk.Window(title=title)
    window.set_decorated(False)
    window.connect("destroy", Gtk.main_quit)
    window.maximize()
    window.show_all()
    print(type(Gdk.Display.get_default()).__name__, flush=True)
    Gtk.main()


KWIN_SCRIPT = """
var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    var w = list[i];
    print("%(marker)s class=" + w.resourceClass + " caption=" + w.caption + " x11=" + (w.windowId != 0) +
          " keepAbove=" + w.keepAbove + " skipTaskbar=" + w.skipTaskbar + " skipSwitcher=" + w.skipSwitcher +
          " skipPager=" + w.skipPager + " demandsAttention=" + w.demandsAttention + " active=" + w.active +
          " layer=" + w.layer + " geometry=" + w.x + "," + w.y + "," + w.width + "x" + w.height);
}
"""


def kwin_windows(log):
    import dbus

    bus = session_bus()
    marker = "kirandel-probe-%d" % time.monotonic_ns()
    path = "/tmp/%s.js" % marker
    with open(path, "w") as script:
        script.write(KWIN_SCRIPT % {"marker": marker})
    scripting = dbus.Interface(bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
    try:
        scripting.loadScript(path, marker, signature="ss")
        scripting.start()
        deadline = time.monotonic() + 5
        lines = []
        while time.monotonic() < deadline and not lines:
            time.sleep(0.2)
            with open(log, errors="replace") as f:
                lines = [line.split(marker, 1)[1].strip() for line in f if marker in line]
        for line in lines:
            print(line)
        scripting.unloadScript(marker)
    finally:
        os.unlink(path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    command, argument = sys.argv[1], sys.argv[2]
    actions = {"shot-mutter": shot_mutter, "shot-kwin": shot_kwin, "native-window": native_window,
               "drag-mutter": drag_mutter,
               "kwin-windows": kwin_windows}
    if command not in actions:
        sys.exit(__doc__)
    actions[command](argument)


if __name__ == "__main__":
    main()
