// The utility component: fixed-width alignment and fills, checks of taxpayer numbers, order
// numbers, dates, numbers, document numbers and names, key filters for KeyPress handlers, the
// file test, the check character of archive names, and one message box.
//
// Texts are UTF-8; widths count characters (code points), never bytes. Key codes are the
// Windows-1252 codes of the typed characters (KeyAscii: "ñ" is 241, "Ñ" 209). A key filter
// returns the key to insert, or 0 when the key is to be dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qz {

class Util {
  public:
    // Shows one modal message box (OK button, critical icon) and returns when it is closed.
    // The program connects it to its desktop; without one, messages go to standard error.
    using MessageSink = std::function<void(const std::string& texto, const std::string& titulo)>;

    // ---- Alignment and fills

    // Exactly ancho characters: texto, blanks on the right, cut when longer.
    std::string AlineaIzquierda(std::string_view texto, int ancho) const;
    // texto with blanks on the left up to ancho characters; a longer texto comes back whole.
    std::string AlineaDerecha(std::string_view texto, int ancho) const;
    // texto followed by caracter up to ancho characters; a longer texto comes back whole.
    // Only the first character of caracter is used; an empty caracter fills with blanks.
    std::string RellenaCaracter(std::string_view texto, int ancho, std::string_view caracter) const;

    // ---- Checks of whole texts

    // Taxpayer number (RUC): 11 digits whose last one is the check digit of the first ten.
    bool ValidaRUC(std::string_view texto) const;
    // Order number of a sent return: parteOrden the number (1 to 10 digits), parteVerificador
    // its two check digits for the return's control number. Both parts empty, or a zero number
    // with no check digits, is "no order number" and is accepted.
    bool VerificaNumeroOrden(std::string_view sNumControl, std::string_view parteOrden,
                             std::string_view parteVerificador) const;
    // A real date written "dd/mm/yyyy" with desde <= fecha <= hasta (bounds written the same way,
    // both included). A bare or partly typed mask ("__/__/____") is not a date.
    bool ValidaFechaRango(std::string_view fecha, std::string_view desde, std::string_view hasta) const;
    // Digits only, at least one. conPunto allows one ".", conSigno one leading "-", conComa ","
    // among the digits before the point.
    bool ValidaNumero(std::string_view texto, bool conPunto = false, bool conSigno = false,
                      bool conComa = false) const;
    // Document number: at least one character, each one accepted by FiltraAlfanumerico with
    // the same options.
    bool ValidaAlfanumerico(std::string_view texto, bool conEspacio = false, bool conGuion = false) const;
    // A name: not blank, each character accepted by FiltraTexto with the same option, and at
    // least one letter.
    bool ValidaTexto(std::string_view texto, bool esNombre) const;

    // ---- Key filters (KeyAscii in, key to insert or 0 out). Backspace (8) always passes;
    // Enter (13) and every other control key are refused: callers handle Enter themselves.
    // A key they can judge: a character of the single-byte code page. A key beyond it is none of
    // their letters or digits, and would wrap into one as their 16-bit KeyAscii.
    static bool TeclaDeUnByte(int KeyAscii) { return KeyAscii >= 0 && KeyAscii <= 255; }

    // Digits; "." when conPunto, "-" when conSigno, "," when conComa.
    std::int16_t FiltraNumero(std::int16_t KeyAscii, bool conPunto = false, bool conSigno = false,
                              bool conComa = false) const;
    // Letters A to Z (either case) and digits; blank when conEspacio, "-" when conGuion.
    std::int16_t FiltraAlfanumerico(std::int16_t KeyAscii, bool conEspacio = false,
                                    bool conGuion = false) const;
    // Names (esNombre) and free texts such as business names, court names or e-mail addresses.
    // Both: letters (Ñ, accented vowels and Ü included), digits, blank and . , - ' & /
    // Free text adds ( ) # : ; @ _ " + ° º ª. Never "|", "<", ">" (print markup and import
    // files use them) nor "\".
    std::int16_t FiltraTexto(std::int16_t KeyAscii, bool esNombre) const;
    // Upper-cases the key in place (Windows-1252: a-z, ñ -> Ñ, accented letters, š œ ž ÿ) and
    // returns it; any other key is left as it is.
    std::int16_t ConvierteMayuscula(std::int16_t& KeyAscii) const;

    // ---- Files and archive names

    // True when ruta names an existing file (a folder is not a file).
    bool ExisteRuta(std::string_view ruta) const;
    // texto followed by its check character (the caller keeps the last character). Rule: see
    // CheckDigitMod11 in Util.cpp (the modulus-11 rule of taxpayer numbers).
    std::string CalculaVerificador(std::string_view texto) const;
    // texto with each digit replaced by its image under the fixed digit substitution of archive
    // names (kDigitosArchivo in Util.cpp); other characters stay.
    std::string SustituyeDigitos(std::string_view texto) const;

    // ---- Messages

    void SetMessageSink(MessageSink sink);
    // A modal box with texto and titulo. The three options are the callers' constant 1s: every
    // box is modal with an OK button and the critical icon.
    void MuestraMensaje(std::string_view texto, std::string_view titulo, int opcion1 = 1, int opcion2 = 1,
                        int opcion3 = 1) const;

  private:
    MessageSink sink_;
};

}  // namespace qz
