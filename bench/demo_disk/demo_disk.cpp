/*
 * Sets up a playable demo folder by running the packer and copying the songs beside its output,
 * and finds a running player's window by asking the X server for the root window's children and
 * comparing their process ids.
 */
#include "demo_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool pack_demo_disk(const QString& folder)
{
    QDir().mkpath(folder + "/Files");
    QProcess pack;
    pack.start(QStringLiteral(QUILTMARK_PACK), {QStringLiteral(DEMO_FOLDER "/resources"), folder + "/quiltmark",
                                                "--player", QStringLiteral(QUILTMARK_PLAYER)});
    // A packer that has not finished within 30 seconds counts as failed, like one with a non-zero
    // exit code.
    if (!pack.waitForFinished(30000) || pack.exitCode() != 0)
        return false;
    for (const QString& name : QDir(QStringLiteral(DEMO_FOLDER "/Files")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(DEMO_FOLDER "/Files/") + name, folder + "/Files/" + name);
    return true;
}

unsigned long mapped_window_of(Display* display, qint64 pid)
{
    // True looks the atom up without creating it: if it does not exist, no window can carry the
    // property.
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None)
        return 0;
    Window root_return = 0, parent_return = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent_return, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success && data) {
            // Xlib hands 32-bit property items over as unsigned long, even where that is 64 bits
            // wide, hence the cast.
            if (items == 1 && static_cast<qint64>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}
