// Test helpers for the controls made of parts: the widgets of the return form's payment control,
// the control that Tab reaches before another, and a window shown active (the location picker's).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <QList>

#include <algorithm>
#include <vector>

#include "gui/QtDesktop.h"
#include "platform/forms/Forms.h"
#include "shell/frmUbigeo.h"
#include "tests/gui/EnPantalla.h"

namespace qz::test {

// The widgets of the payment control: Cheque, Efectivo, the bank list and the number's box.
struct WidgetsPago {
    QRadioButton* cheque = nullptr;
    QRadioButton* efectivo = nullptr;
    QComboBox* bancos = nullptr;
    QLineEdit* numero = nullptr;
};

inline WidgetsPago WidgetsDelPago(const QtDesktop& qt, const FormaDePagoKRM& pago) {
    QWidget* caja = qt.OuterWidgetOf(pago);
    WidgetsPago p;
    if (!caja) return p;
    for (QRadioButton* o : caja->findChildren<QRadioButton*>())
        (o->text() == "Cheque" ? p.cheque : p.efectivo) = o;
    p.bancos = caja->findChild<QComboBox*>();
    p.numero = caja->findChild<QLineEdit*>();
    return p;
}

// The control that the user reaches just before `c` with Tab.
inline Control* Anterior(const Form& f, const Control& c) {
    const std::vector<Control*> orden = f.TabOrder();
    auto it = std::find(orden.begin(), orden.end(), &c);
    while (it != orden.begin()) {
        --it;
        if ((*it)->TabStop && (*it)->CanReceiveFocus()) return *it;
    }
    return nullptr;
}

// The form shown modeless through `qt`, its window shown at its final size and active; the window,
// or nullptr.
inline QWidget* MostrarActiva(QtDesktop& qt, Form& f) {
    f.AttachDesktop(&qt);
    qt.ShowModeless(f);
    QWidget* win = qt.WindowOf(f);
    if (!win || !Asentada(win)) return nullptr;
    win->activateWindow();
    return EventsUntil([&] { return QApplication::activeWindow() == win; }) ? win : nullptr;
}

// The location picker with no location chosen and no zone, shown active; its three lists.
struct UbigeoEnVentana {
    UbigeoEnVentana(RunState& run, QtDesktop& qt) : u(Preparado(run, qt)) {
        u.Caption = "Ubigeo";
        win = MostrarActiva(qt, u);
        if (QWidget* caja = qt.OuterWidgetOf(u.UbigeoKRM1)) listas = caja->findChildren<QComboBox*>();
    }
    static RunState& Preparado(RunState& run, QtDesktop& qt) {
        run.gsUbigeo.clear();
        run.gsZonaUbigeo.clear();
        run.desktop = &qt;
        return run;
    }
    frmUbigeo u;
    QWidget* win = nullptr;
    QList<QComboBox*> listas;
};

}  // namespace qz::test
