#!/usr/bin/python3
"""Finds controls of a running program over AT-SPI, as desktop automation would.

    atspi_find.py PID SECONDS WINDOW [--press QUERY] QUERY...

Waits (at most SECONDS) until the program PID shows a window whose accessible description
is WINDOW, then looks in it for each QUERY, written "description=grdBancos" or "name=Salir".
Prints one line per object found:
    found QUERY role=ROLE name=NAME description=DESCRIPTION
and "missing QUERY" for the others. --press QUERY runs the press action of that object.
Exits 0 when every query was found (and pressed), 1 otherwise, 2 without AT-SPI for Python.
"""
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as e:
    print("no AT-SPI for Python:", e)
    sys.exit(2)


def descendants(acc, depth=0):
    yield acc
    if depth > 30:
        return
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield from descendants(child, depth + 1)


def matches(acc, query):
    key, _, value = query.partition("=")
    if key == "name":
        return acc.get_name() == value
    if key == "description":
        return acc.get_description() == value
    return False


def find_window(pid, description):
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_description() == description:
                return window
    return None


def press(acc):
    action = acc.get_action_iface()
    if action is None:
        return False
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) in ("Press", "press", "click"):
            return action.do_action(i)
    return False


def main(argv):
    pid, seconds, window_description = int(argv[1]), float(argv[2]), argv[3]
    queries, to_press = [], None
    rest = argv[4:]
    while rest:
        arg = rest.pop(0)
        if arg == "--press":
            to_press = rest.pop(0)
            queries.append(to_press)
        else:
            queries.append(arg)

    deadline = time.monotonic() + seconds
    found = {}
    while True:
        try:
            window = find_window(pid, window_description)
            if window is not None:
                for acc in descendants(window):
                    for q in queries:
                        if q not in found and matches(acc, q):
                            found[q] = acc
        except gi.repository.GLib.Error:
            pass  # the program is still starting its side of the bus
        if len(found) == len(set(queries)) or time.monotonic() > deadline:
            break
        time.sleep(0.1)

    for q in queries:
        acc = found.get(q)
        if acc is None:
            print("missing", q)
        else:
            print("found %s role=%s name=%s description=%s"
                  % (q, acc.get_role_name(), acc.get_name(), acc.get_description()))
    ok = len(found) == len(set(queries))
    if ok and to_press is not None:
        ok = press(found[to_press])
        print("pressed" if ok else "not pressed", to_press)
    sys.stdout.flush()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
