// The accessibility bus as Qt's bridge serves it, with what this Qt's bridge does not give: the
// table of a grid offers the Selection interface (its chosen cells are its current row's, and
// choosing a cell makes it current, as Toggle does), Toggle on an entry of a combo box's list
// chooses the entry as a click does or answers false, an action that an object does not offer now
// (behind a message) answers false rather than an error, and GrabFocus answers false where the focus
// cannot go (a window that a modal window blocks, a widget that does not show), and a text box
// that would not take a text written through EditableText (TakesOutsideText) answers false. A box
// of ours with a writer does the write itself, and the call is answered once the write has run
// (OutsideWriter), or false at once where its writer refuses it (a box behind a message). Every
// other call goes to Qt's bridge, which stays where it is, under ours.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "gui/Accessible.h"
#include "gui/OutsideWrite.h"

namespace qz::gui {

namespace {

// Qt's bridge: its connection to the accessibility bus and the path under which it serves every
// object ("…/accessible/<id>").
const QString kConnection = QStringLiteral("a11y");
const QString kPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kNullPath = QStringLiteral("/org/a11y/atspi/null");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
const QString kEditableText = QStringLiteral("org.a11y.atspi.EditableText");
const QString kSelection = QStringLiteral("org.a11y.atspi.Selection");
const QString kTable = QStringLiteral("org.a11y.atspi.Table");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kOurs = QStringLiteral("qzAccessibleBus");

QAccessibleInterface* InterfaceAt(const QString& path) {
    if (!path.startsWith(kPath + QLatin1Char('/'))) return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(kPath.size() + 1).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

QString PathOf(QAccessibleInterface* i) {
    return i ? kPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(i)) : kNullPath;
}

// The table of a grid of ours.
QTableView* GridTable(QAccessibleInterface* i) {
    auto* view = i ? qobject_cast<QTableView*>(i->object()) : nullptr;
    return view && i->tableInterface() && IsDescribedGrid(view) ? view : nullptr;
}

// The actions that Qt's bridge offers for an object, by their index: its own, then increase and
// decrease for a value.
QStringList OfferedActions(QAccessibleInterface* i) {
    QStringList names;
    if (QAccessibleActionInterface* actions = i->actionInterface()) names = actions->actionNames();
    if (i->valueInterface())
        for (const QString& step :
             {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()})
            if (!names.contains(step)) names << step;
    return names;
}

// What a call of EditableText asks of a box; none for a call that is not worked out here. An
// insert takes `length` characters of its text (all of them when negative); a delete or a cut
// whose end is -1 goes to the end of the text.
std::optional<OutsideCall> CallOf(const QDBusMessage& m) {
    const QList<QVariant> args = m.arguments();
    const QString what = m.member();
    if (what == QLatin1String("SetTextContents") && !args.isEmpty())
        return OutsideCall::Whole(args.value(0).toString());
    if (what == QLatin1String("InsertText") && args.size() >= 2) {
        QString text = args.value(1).toString();
        const int length = args.size() >= 3 ? args.value(2).toInt() : -1;
        if (const std::u32string chars = text.toStdU32String();
            length >= 0 && length < static_cast<int>(chars.size()))
            text = QString::fromStdU32String(chars.substr(0, length));
        return OutsideCall{OutsideCall::Kind::Insert, text, args.value(0).toInt()};
    }
    if ((what == QLatin1String("DeleteText") || what == QLatin1String("CutText")) && args.size() >= 2) {
        const auto kind =
            what == QLatin1String("CutText") ? OutsideCall::Kind::Cut : OutsideCall::Kind::Delete;
        const int to = args.value(1).toInt();
        return OutsideCall{kind, {}, args.value(0).toInt(), to < 0 ? -1 : to};
    }
    return std::nullopt;
}

// The answer to a call that is answered once the write it asked for has run: sent once; a write
// dropped before it ran (its box went first) is answered false.
class LaterReply {
  public:
    LaterReply(const QDBusMessage& m, const QDBusConnection& c) : m_(m), c_(c) {}
    ~LaterReply() { Send(false); }
    LaterReply(const LaterReply&) = delete;
    LaterReply& operator=(const LaterReply&) = delete;
    void Send(bool ok) {
        if (sent_) return;
        sent_ = true;
        if (qApp && !QCoreApplication::closingDown() && c_.isConnected()) c_.send(m_.createReply(ok));
    }

  private:
    QDBusMessage m_;
    QDBusConnection c_;
    bool sent_ = false;
};

class OurBus : public QDBusVirtualObject {
  public:
    explicit OurBus(QDBusVirtualObject* qts) : QDBusVirtualObject(qts), qts_(qts) { setObjectName(kOurs); }

    QString introspect(const QString& path) const override {
        return qts_ ? qts_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        if (m.type() == QDBusMessage::MethodCallMessage && Answer(m, c)) return true;
        const bool write = m.interface() == kEditableText;
        writing_ += write;
        const bool handled = qts_ && qts_->handleMessage(m, c);
        writing_ -= write;
        return handled;
    }
    static int writing_;  // EditableText calls under way

  private:
    static bool Reply(const QDBusMessage& m, const QDBusConnection& c, const QVariant& v) {
        c.send(m.createReply(v));
        return true;
    }

    bool Answer(const QDBusMessage& m, const QDBusConnection& c) const {
        QAccessibleInterface* i = InterfaceAt(m.path());
        if (!i || !i->isValid()) return false;
        const QString in = m.interface(), what = m.member();
        if (in == kComponent && what == QLatin1String("GrabFocus")) {
            auto* w = qobject_cast<QWidget*>(i->object());
            if (w && (BlockedByModal(w) || !w->isVisible())) return Reply(m, c, false);
            return false;
        }
        if (in == kAction && what == QLatin1String("DoAction")) {
            // An action that the object does not offer now (a window behind a message offers none)
            // is answered false, as a call that can do nothing, not as an object that is not there.
            const int index = m.arguments().value(0).toInt();
            if (index < 0 || index >= static_cast<int>(OfferedActions(i).size())) return Reply(m, c, false);
            // Toggle on an entry of a combo box's list chooses it, or answers false.
            QAccessibleInterface* list = i->parent();
            QComboBox* combo = list ? ComboOfList(list->object()) : nullptr;
            QAccessibleActionInterface* actions = i->actionInterface();
            QAccessibleTableCellInterface* entry = i->tableCellInterface();
            if (!combo || !actions || !entry) return false;
            const QString name = actions->actionNames().value(index);
            if (name != QAccessibleActionInterface::toggleAction()) return false;
            return Reply(m, c, ChooseComboEntry(combo, entry->rowIndex()));
        }
        if (in == kEditableText && what != QLatin1String("CopyText")) {
            auto* w = qobject_cast<QWidget*>(i->object());
            const bool box = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
            if (!box) return false;
            // A box of ours does the write itself, and answers it once it has run.
            const OutsideWrite* write = OutsideWriter(w);
            const std::optional<OutsideCall> call = CallOf(m);
            if (write && call) {
                auto reply = std::make_shared<LaterReply>(m, c);
                (*write)(*call, [reply](bool whole) { reply->Send(whole); });
                return true;
            }
            return TakesOutsideText(w) ? false : Reply(m, c, false);
        }
        QTableView* grid = GridTable(i);
        if (!grid) return false;
        if (in == kAccessible && what == QLatin1String("GetInterfaces"))
            return Reply(m, c, QStringList{kAccessible, kAction, kComponent, kSelection, kTable});
        if (in == kProperties && m.arguments().value(0).toString() == kSelection) {
            const int count = static_cast<int>(i->tableInterface()->selectedCells().size());
            if (what == QLatin1String("Get")) return Reply(m, c, QVariant::fromValue(QDBusVariant(count)));
            if (what == QLatin1String("GetAll"))
                return Reply(m, c, QVariantMap{{QStringLiteral("NSelectedChildren"), count}});
            return false;
        }
        if (in != kSelection) return false;
        const int n = m.arguments().value(0).toInt();
        const QList<QAccessibleInterface*> chosen = i->tableInterface()->selectedCells();
        if (what == QLatin1String("GetSelectedChild")) {
            QDBusArgument place;
            place.beginStructure();
            place << c.baseService()
                  << QDBusObjectPath(PathOf(n >= 0 && n < chosen.size() ? chosen[n] : nullptr));
            place.endStructure();
            return Reply(m, c, QVariant::fromValue(place));
        }
        if (what == QLatin1String("IsChildSelected")) {
            QAccessibleInterface* cell = i->child(n);
            return Reply(m, c, cell && cell->role() == QAccessible::Cell && cell->state().selected);
        }
        if (what == QLatin1String("SelectChild")) {
            QAccessibleInterface* cell = i->child(n);
            QAccessibleTableCellInterface* at = cell ? cell->tableCellInterface() : nullptr;
            return Reply(m, c, at != nullptr && ChooseGridCell(grid, at->rowIndex(), at->columnIndex()));
        }
        // The current row is left only for another: nothing is cleared or chosen all at once.
        return Reply(m, c, false);
    }

    QPointer<QDBusVirtualObject> qts_;
};

int OurBus::writing_ = 0;

// On the application: ours serves the bus; a look for Qt's bridge is on its way.
constexpr const char* kServed = "qzAccessibleBusServed";
constexpr const char* kPending = "qzAccessibleBusPending";

// Puts ours over Qt's bridge, once it serves the bus (from the event loop: the bus's connection
// is not to be changed while it delivers a call).
void Wrap() {
    if (!qApp) return;
    qApp->setProperty(kPending, false);
    QDBusConnection bus(kConnection);
    if (!bus.isConnected()) return;
    auto* qts = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kPath));
    if (!qts || qts->objectName() == kOurs) return;
    bus.unregisterObject(kPath);
    auto* ours = new OurBus(qts);
    if (!bus.registerVirtualObject(kPath, ours, QDBusConnection::SubPath)) {
        delete ours;
        bus.registerVirtualObject(kPath, qts, QDBusConnection::SubPath);
        return;
    }
    qApp->setProperty(kServed, true);
}

// Qt's bridge turns active once it has reached the bus, which may come after the last widget was
// made: ours is put over it then.
class BridgeActive : public QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool active) override {
        if (active) ServeTheBusAsWell();
    }
};

}  // namespace

bool OutsideWriteUnderWay() {
    return OurBus::writing_ > 0;
}

void ServeTheBusAsWell() {
    // Qt forgets its observers when its application ends: installed each time (an installed one is
    // not added again), so that a later application of the process is served once its bridge turns
    // active too.
    static BridgeActive* const watching = new BridgeActive;  // for the whole process
    QAccessible::installActivationObserver(watching);
    if (!qApp || qApp->property(kServed).toBool() || qApp->property(kPending).toBool()) return;
    qApp->setProperty(kPending, true);
    QMetaObject::invokeMethod(qApp, &Wrap, Qt::QueuedConnection);
}

}  // namespace qz::gui
