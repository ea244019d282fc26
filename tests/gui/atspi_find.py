#!/usr/bin/python3
"""Finds controls of a running program over AT-SPI, as desktop automation would.

    atspi_find.py PID SECONDS WINDOW [--press QUERY] [--toggle QUERY] [--showmenu QUERY] [--focus QUERY]
                  [--settext QUERY TEXT] [--inserttext QUERY TEXT] [--inserttextat QUERY POS,LENGTH,TEXT]
                  [--deletetext QUERY START,END] [--cuttext QUERY START,END] [--settexttwice QUERY TEXT]
                  [--setcaret QUERY OFFSET] [--doaction QUERY INDEX]
                  [--selecttext QUERY START,END] [--cell QUERY ROW,COLUMN]
                  [--selectrow QUERY ROW] [--selectcell QUERY ROW,COLUMN] [--chosen QUERY]
                  [--absent QUERY] [--states QUERY] [--when PATH] QUERY...

Waits (at most SECONDS) until the program PID shows a window whose accessible description
is WINDOW (or, written as a query, "role=alert" for a message box, whose name or role is that),
then looks in it for each QUERY, written "description=grdBancos" or "name=Salir", or several
such joined by " & " ("role=page tab & name=Activo"), which must all hold.
Prints one line per object found:
    found QUERY role=ROLE name=NAME description=DESCRIPTION states=STATE,STATE...
followed by "labelled QUERY by NAME" for each label that names it (as a screen reader reads it
before the object), and "missing QUERY" for the others. --press QUERY runs the press action of that
object, --toggle QUERY its toggle action, --showmenu QUERY its show-menu action (a combo box's list),
--focus QUERY asks that the object take the focus, --settext QUERY TEXT sets its whole text and
--inserttext QUERY TEXT adds TEXT at its end (its EditableText, as a screen reader writes), in the
order given (a write into a box is answered once the program has typed it, after any question its
keys raised has been answered: answer that question from another script, as a user would);
--inserttextat QUERY POS,LENGTH,TEXT inserts LENGTH characters of TEXT at POS, --deletetext QUERY
START,END deletes those characters and --cuttext QUERY START,END cuts them ("inserted text QUERY",
"deleted text QUERY", "cut text QUERY"); --settexttwice QUERY TEXT sends two writes of the whole
TEXT back to back on one connection of the accessibility bus, without waiting for the first answer,
and prints "sent 2 writes QUERY", then "write N answered True|False QUERY" as each answer comes, and
"set text twice QUERY" once both answered True;
--doaction QUERY INDEX runs its action of that index without asking which actions it offers now, as
a tool that keeps the actions it read before does ("did action QUERY", "not did action QUERY" when
the program answered no, after "no answer: ERROR" when it answered with an error);
--setcaret QUERY OFFSET puts its caret at OFFSET and --selecttext QUERY START,END
selects those characters (its Text interface); each prints "pressed QUERY", "toggled QUERY",
"showed menu QUERY", "focused QUERY", "set text QUERY", "inserted text QUERY", "set caret QUERY"
or "selected text QUERY" once the program has answered the call (and
"not pressed QUERY"... when it refused it). --cell QUERY ROW,COLUMN reads that cell of the table
QUERY through its Table interface, without walking its cells, and prints
    cell QUERY ROW,COLUMN role=ROLE name=NAME states=STATE,STATE...
--selectrow QUERY ROW chooses that row of the table QUERY through its Table interface
("selected row QUERY", or "not selected row QUERY" when the program refused it);
--selectcell QUERY ROW,COLUMN chooses that cell through the table's Selection interface
("selected cell QUERY"); --chosen QUERY prints the children that its Selection interface reports
chosen: "chosen QUERY NAME|NAME|...".
--states QUERY prints the states of that object as they stand then: "states QUERY STATE,STATE...".
--when PATH holds the actions that follow it until the file PATH exists (the caller makes it at the
moment they are to reach the program); once paced so, an action that the program refuses does not
end the script, which goes on to the next (its exit status still says that one was refused).
--absent QUERY looks once, after the others were found, for an object that must not be in the
window: "absent QUERY", or its "found" line when it is there.
Exits 0 when every query was found (and its action run), 1 otherwise, 2 without AT-SPI for
Python.
"""
import os
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as e:
    print("no AT-SPI for Python:", e)
    sys.exit(2)

# A call that the program does not answer within this many milliseconds fails (libatspi's own
# limit is shorter than a busy test machine may need).
CALL_TIMEOUT_MS = 20000
# A write waits for the questions it raises to be answered.
WRITE_TIMEOUT_MS = 120000


# Roles whose children are cells: a grid of a trial balance holds thousands, each asked for over the
# bus. Walked only for a query that looks for a cell; --cell and the others reach them through the
# table's own interfaces.
TABLES = ("table", "tree table")


def descendants(acc, depth=0, cells=True):
    yield acc
    if depth > 30 or (not cells and acc.get_role_name() in TABLES):
        return
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield from descendants(child, depth + 1, cells)


def wants_cells(queries):
    return any("cell" in q.partition("=")[2] for q in queries)


def matches(acc, query):
    if " & " in query:
        return all(matches(acc, part) for part in query.split(" & "))
    key, _, value = query.partition("=")
    if key == "name":
        return acc.get_name() == value
    if key == "description":
        return acc.get_description() == value
    if key == "role":
        return acc.get_role_name() == value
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
            if window is None:
                continue
            if window.get_description() == description or ("=" in description and matches(window, description)):
                return window
    return None


ACTIONS = {"--press": (("Press", "press", "click"), "pressed"),
           "--toggle": (("Toggle", "toggle"), "toggled"),
           "--showmenu": (("ShowMenu", "showMenu"), "showed menu"),
           "--focus": (None, "focused"),
           "--settext": ("settext", "set text"),
           "--inserttext": ("inserttext", "inserted text"),
           "--inserttextat": ("inserttextat", "inserted text"),
           "--deletetext": ("deletetext", "deleted text"),
           "--cuttext": ("cuttext", "cut text"),
           "--settexttwice": ("settexttwice", "set text twice"),
           "--setcaret": ("setcaret", "set caret"),
           "--doaction": ("doaction", "did action"),
           "--selecttext": ("selecttext", "selected text"),
           "--cell": ("cell", "read cell"),
           "--selectrow": ("selectrow", "selected row"),
           "--selectcell": ("selectcell", "selected cell"),
           "--chosen": ("chosen", "read chosen"),
           "--states": ("states", "read states")}
# The options that take a second argument after their query.
WITH_ARGUMENT = ("--settext", "--inserttext", "--inserttextat", "--deletetext", "--cuttext", "--settexttwice",
                 "--setcaret", "--doaction", "--selecttext", "--cell", "--selectrow", "--selectcell")


def write_twice(acc, query, text):
    """Two SetTextContents of `text` on `acc`, sent on one connection before either is answered."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, CALL_TIMEOUT_MS, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    loop = GLib.MainLoop()
    answers = {}

    def answered(connection, result, n):
        try:
            answers[n] = bool(connection.call_finish(result).unpack()[0])
        except GLib.Error as e:
            print("no answer:", e.message)
            answers[n] = False
        print("write %d answered %s %s" % (n, answers[n], query))
        sys.stdout.flush()
        if len(answers) == 2:
            loop.quit()

    for n in (1, 2):
        bus.call(acc.app.bus_name, acc.path, "org.a11y.atspi.EditableText", "SetTextContents",
                 GLib.Variant("(s)", (text,)), GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE,
                 WRITE_TIMEOUT_MS, None, answered, n)
    print("sent 2 writes", query)
    sys.stdout.flush()
    loop.run()
    return all(answers.values())


def run_action(acc, names, query, argument):
    if names is None:
        component = acc.get_component_iface()
        return component is not None and component.grab_focus()
    if names in ("settext", "inserttext", "inserttextat", "deletetext", "cuttext", "settexttwice"):
        if acc.get_editable_text_iface() is None:
            return False
        if names == "settexttwice":
            try:
                return write_twice(acc, query, argument)
            except Exception as e:  # what went wrong is the caller's to read
                print("no answer:", e)
                return False
        Atspi.set_timeout(WRITE_TIMEOUT_MS, WRITE_TIMEOUT_MS)
        try:
            if names == "settext":
                return Atspi.EditableText.set_text_contents(acc, argument)
            if names == "inserttextat":
                position, length, text = argument.split(",", 2)
                return Atspi.EditableText.insert_text(acc, int(position), text, int(length))
            if names in ("deletetext", "cuttext"):
                start, _, end = argument.partition(",")
                call = Atspi.EditableText.delete_text if names == "deletetext" else Atspi.EditableText.cut_text
                return call(acc, int(start), int(end))
            end = Atspi.Text.get_character_count(acc)
            return Atspi.EditableText.insert_text(acc, end, argument, len(argument))
        finally:
            Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)
    if names == "doaction":
        return acc.get_action_iface() is not None and Atspi.Action.do_action(acc, int(argument))
    if names == "setcaret":
        return acc.get_text_iface() is not None and Atspi.Text.set_caret_offset(acc, int(argument))
    if names == "selecttext":
        start, _, end = argument.partition(",")
        return acc.get_text_iface() is not None and Atspi.Text.set_selection(acc, 0, int(start), int(end))
    if names == "selectcell":
        if acc.get_table_iface() is None or acc.get_selection_iface() is None:
            return False
        row, _, column = argument.partition(",")
        cell = Atspi.Table.get_accessible_at(acc, int(row), int(column))
        return cell is not None and Atspi.Selection.select_child(acc, cell.get_index_in_parent())
    if names == "states":
        print("states %s %s" % (query, states(acc)))
        return True
    if names == "chosen":
        if acc.get_selection_iface() is None:
            return False
        chosen = [Atspi.Selection.get_selected_child(acc, i)
                  for i in range(Atspi.Selection.get_n_selected_children(acc))]
        print("chosen %s %s" % (query, "|".join(c.get_name() if c else "" for c in chosen)))
        return True
    if names == "selectrow":
        return acc.get_table_iface() is not None and Atspi.Table.add_row_selection(acc, int(argument))
    if names == "cell":
        row, _, column = argument.partition(",")
        if acc.get_table_iface() is None:
            return False
        cell = Atspi.Table.get_accessible_at(acc, int(row), int(column))
        if cell is None:
            return False
        print("cell %s %s role=%s name=%s states=%s"
              % (query, argument, cell.get_role_name(), cell.get_name(), states(cell)))
        return True
    action = acc.get_action_iface()
    if action is None:
        return False
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) in names:
            return action.do_action(i)
    return False


def states(acc):
    return ",".join(sorted(s.value_nick for s in acc.get_state_set().get_states()))


def labels(acc):
    names = []
    try:
        for relation in acc.get_relation_set() or []:
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for i in range(relation.get_n_targets()):
                    target = relation.get_target(i)
                    if target is not None:
                        names.append(target.get_name())
    except gi.repository.GLib.Error:
        pass  # the object went away meanwhile
    return names


def main(argv):
    pid, seconds, window_description = int(argv[1]), float(argv[2]), argv[3]
    Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)
    queries, actions, absent = [], [], []
    rest = argv[4:]
    while rest:
        arg = rest.pop(0)
        if arg == "--absent":
            absent.append(rest.pop(0))
        elif arg == "--when":
            actions.append((arg, None, rest.pop(0)))
        elif arg in ACTIONS:
            query = rest.pop(0)
            argument = rest.pop(0) if arg in WITH_ARGUMENT else None
            actions.append((arg, query, argument))
            queries.append(query)
        else:
            queries.append(arg)
    wanted = set(queries)

    deadline = time.monotonic() + seconds
    found = {}
    window = None
    while True:
        try:
            window = find_window(pid, window_description)
            if window is not None:
                for acc in descendants(window, cells=wants_cells(wanted)):
                    for q in wanted - found.keys():
                        if matches(acc, q):
                            found[q] = acc
                    if len(found) == len(wanted):
                        break
        except gi.repository.GLib.Error:
            pass  # the program is still starting its side of the bus
        if (window is not None and len(found) == len(wanted)) or time.monotonic() > deadline:
            break
        time.sleep(0.1)

    def report(q, acc):
        print("found %s role=%s name=%s description=%s states=%s"
              % (q, acc.get_role_name(), acc.get_name(), acc.get_description(), states(acc)))
        for name in labels(acc):
            print("labelled %s by %s" % (q, name))

    for q in queries:
        acc = found.get(q)
        if acc is None:
            print("missing", q)
        else:
            report(q, acc)
    ok = window is not None and len(found) == len(wanted)
    for q in absent if ok else []:
        there = next((acc for acc in descendants(window, cells=wants_cells([q])) if matches(acc, q)), None)
        if there is None:
            print("absent", q)
        else:
            report(q, there)
            ok = False
    sys.stdout.flush()
    paced = False
    all_done = ok
    for option, query, argument in actions if ok else []:
        if option == "--when":
            paced = True
            while not os.path.exists(argument):
                time.sleep(0.002)
            continue
        names, done = ACTIONS[option]
        try:
            ok = run_action(found[query], names, query, argument)
        except gi.repository.GLib.Error as e:
            print("no answer:", e.message)
            ok = False
        if option != "--states":
            print(done if ok else "not " + done, query)
        sys.stdout.flush()
        all_done = all_done and ok
        if not ok and not paced:
            break
    return 0 if all_done else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
