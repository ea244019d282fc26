// A text box's key rule (KeyRule) and its KeyPress handler agree, and asking the rule does
// nothing: headless checks shared by the forms' tests.
//
//     test::Caja caja{desk, f.txtMonto};
//     caja.Concuerdan("12", test::TeclasDePrueba());   // every key asked, then typed
//     EXPECT_EQ(caja.Regla('a', "12"), 0);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDesktop.h"
#include "platform/forms/TextControls.h"
#include "platform/text/Utf8.h"

namespace qz::test {

// Keys worth asking any box: Backspace, Enter, the clipboard's control characters (Ctrl+C, Ctrl+V,
// Ctrl+X), every printable ASCII character, letters beyond ASCII (é, ñ, Ñ, the euro sign) and one
// beyond the single-byte code page whose low bits are "a".
inline std::vector<int> TeclasDePrueba() {
    std::vector<int> v = {8, 13, 3, 22, 24};
    for (int k = 32; k < 127; ++k) v.push_back(k);
    for (int k : {0xE9, 0xF1, 0xD1, 0x20AC, 0x10061}) v.push_back(k);
    return v;
}

// Everything of a form that asking a key rule must leave alone: the text of each of its boxes,
// the focus, and what the test adds (`extra`: the form's own flags).
inline std::string EstadoDe(const Form& form, const std::function<std::string()>& extra = {}) {
    std::string s;
    for (const Control* c : form.Controls())
        if (auto* t = dynamic_cast<const TextEditControl*>(c))
            s += c->Name() + "(" + std::to_string(c->Index()) + ")=" + t->Text.get() + "\n";
    const Control* foco = form.ActiveControl();
    s += "focus " + (foco ? foco->Name() + "(" + std::to_string(foco->Index()) + ")" : std::string("none"));
    if (extra) s += "\n" + extra();
    return s;
}

// A box of a form shown on a ScriptedDesktop, asked and typed into as a tool and a user would.
class Caja {
  public:
    Caja(ScriptedDesktop& desk, TextEditControl& caja, std::function<std::string()> extra = {})
        : desk_(desk), caja_(caja), extra_(std::move(extra)) {}

    // What the box's rule answers for `tecla` while it holds `texto`. Asking opens no message
    // and no form, and changes no box, nor the focus or `extra`.
    int Regla(int tecla, const std::string& texto) {
        EXPECT_TRUE(caja_.KeyRule) << caja_.Name() << " has no key rule";
        if (!caja_.KeyRule) return tecla;
        const Form& form = *caja_.GetForm();
        const std::string antes = EstadoDe(form, extra_);
        const std::size_t mensajes = desk_.Messages().size(), modales = desk_.ModalLog().size();
        const int selStart = caja_.SelStart, selLength = caja_.SelLength;
        const int r = caja_.KeyRule(tecla, texto);
        EXPECT_EQ(desk_.Messages().size(), mensajes) << "asking key " << tecla << " showed a message";
        EXPECT_EQ(desk_.ModalLog().size(), modales) << "asking key " << tecla << " opened a form";
        EXPECT_EQ(EstadoDe(form, extra_), antes) << "asking key " << tecla << " changed the form";
        EXPECT_EQ(caja_.SelStart.get(), selStart);
        EXPECT_EQ(caja_.SelLength.get(), selLength);
        return r;
    }

    // For each key: the box is given the focus (when it has it not), then holds `base` with the
    // caret at `caret` (-1: the end); its rule is asked, then the key typed by UserKey. A key the
    // rule refuses leaves `base`; a key it takes enters as the rule answered (upper-cased where it
    // says; Backspace takes the character before the caret), in a masked box where its mask puts
    // it. `poner` writes `base` where the form's own handlers would rewrite a text set plainly.
    void Concuerdan(const std::string& base, const std::vector<int>& teclas, int caret = -1,
                    const std::function<void(const std::string&)>& poner = {}) {
        for (int tecla : teclas) {
            SCOPED_TRACE(testing::Message() << caja_.Name() << "(" << caja_.Index() << ") over \"" << base
                                            << "\", key " << tecla);
            if (!caja_.HasFocus()) {
                ASSERT_TRUE(caja_.UserFocus());
            }
            if (poner)
                poner(base);
            else
                caja_.Text = base;
            ASSERT_EQ(caja_.Text.get(), base);
            const int largo = utf8::Length(base);
            const int en = caret < 0 ? largo : caret;
            caja_.SelStart = en;
            const int r = Regla(tecla, base);
            const std::optional<std::string> esperado = Esperado(base, en, r);
            ASSERT_TRUE(caja_.UserKey(tecla));
            if (esperado) {
                EXPECT_EQ(caja_.Text.get(), *esperado) << "the rule answered " << r;
            }
        }
    }

  private:
    // What the box holds after key `r` at `en` over `base`; none where the test cannot tell (a
    // control character other than Backspace that the rule lets through).
    std::optional<std::string> Esperado(const std::string& base, int en, int r) const {
        if (r == 0) return base;
        const std::string tecla = r == 8 ? std::string() : utf8::Encode(static_cast<char32_t>(r));
        if (r != 8 && r < 32) return std::nullopt;
        if (auto* m = dynamic_cast<const MaskedEdit*>(&caja_); m && !m->Mask->empty()) {
            if (r == 8) return std::nullopt;
            return m->TypedOver(base, en, 0, tecla).value_or(base);
        }
        const int largo = utf8::Length(base);
        if (r == 8) return en == 0 ? base : utf8::Mid(base, 0, en - 1) + utf8::Mid(base, en, largo);
        if (caja_.MaxLength > 0 && largo >= caja_.MaxLength) return base;
        return utf8::Mid(base, 0, en) + tecla + utf8::Mid(base, en, largo);
    }

    ScriptedDesktop& desk_;
    TextEditControl& caja_;
    std::function<std::string()> extra_;
};

}  // namespace qz::test
