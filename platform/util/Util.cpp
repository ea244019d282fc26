#include "platform/util/Util.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Fixed.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace qz {

namespace {

constexpr std::int16_t kBackspace = 8;

bool IsDigit(std::int16_t k) {
    return k >= '0' && k <= '9';
}
bool IsAsciiLetter(std::int16_t k) {
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}

// Letters of names beyond A-Z, Windows-1252 codes: Ñ ñ, Á É Í Ó Ú, á é í ó ú, Ü ü.
constexpr std::int16_t kSpanishLetters[] = {209, 241, 193, 201, 205, 211, 218,
                                            225, 233, 237, 243, 250, 220, 252};

bool IsSpanishLetter(std::int16_t k) {
    for (std::int16_t letter : kSpanishLetters) {
        if (k == letter) return true;
    }
    return false;
}

// Marks allowed in names and in free texts; free texts add the second set (the last three are
// the Windows-1252 codes of ° º ª).
constexpr std::string_view kNameMarks = " .,-'&/";
constexpr std::string_view kFreeTextMarks = "()#:;@_\"+\xB0\xBA\xAA";

bool IsLetter(std::int16_t k) {
    return IsAsciiLetter(k) || IsSpanishLetter(k);
}

bool IsAllDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Check digit rule of taxpayer numbers and archive names (modulus 11): the values of the
// characters are weighted 2, 3, 4, 5, 6, 7, 2, 3... from the rightmost one; the check is
// 11 - (sum mod 11), where 10 gives 0 and 11 gives 1. Over ten digits the weights read
// 5,4,3,2,7,6,5,4,3,2 from the left. Values: "0"-"9" 0-9, letters A-Z 10-35 (either case),
// any other character its Windows-1252 code modulo 36.
int CheckDigitMod11(std::string_view s) {
    long sum = 0;
    int weight = 2;
    for (std::size_t i = s.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(s[i]);
        int value;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            value = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 10;
        } else {
            value = c % 36;
        }
        sum += static_cast<long>(value) * weight;
        weight = weight == 7 ? 2 : weight + 1;
    }
    const int check = 11 - static_cast<int>(sum % 11);
    return check == 10 ? 0 : check == 11 ? 1 : check;
}

// Order-number check digits (ISO 7064 MOD 97-10): the control number's characters (digits as
// they stand, letters as 10 to 35) followed by the order number without leading zeros and
// "00" form one number N; the check is 98 - (N mod 97), two digits from "02" to "98".
// Nothing when the control number holds any other character.
std::optional<int> OrderCheckDigits(std::string_view control, std::string_view orden) {
    int rem = 0;
    auto addDigit = [&rem](int d) { rem = (rem * 10 + d) % 97; };
    for (char ch : control) {
        const auto c = static_cast<unsigned char>(ch);
        int value;
        if (c >= '0' && c <= '9') {
            addDigit(c - '0');
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        addDigit(value / 10);
        addDigit(value % 10);
    }
    while (orden.size() > 1 && orden.front() == '0') orden.remove_prefix(1);
    for (char c : orden) addDigit(c - '0');
    addDigit(0);
    addDigit(0);
    return 98 - rem;
}

struct DayDate {
    int year, month, day;
    friend auto operator<=>(const DayDate&, const DayDate&) = default;
};

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// "dd/mm/yyyy" exactly: two-digit day, two-digit month, four-digit year from 0001, and a day
// that exists in that month (29/02 only in leap years of the Gregorian calendar).
std::optional<DayDate> ParseDayFirst(std::string_view s) {
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return std::nullopt;
    const std::string_view dd = s.substr(0, 2), mm = s.substr(3, 2), yyyy = s.substr(6, 4);
    if (!IsAllDigits(dd) || !IsAllDigits(mm) || !IsAllDigits(yyyy)) return std::nullopt;
    const int day = (dd[0] - '0') * 10 + (dd[1] - '0');
    const int month = (mm[0] - '0') * 10 + (mm[1] - '0');
    int year = 0;
    for (char c : yyyy) year = year * 10 + (c - '0');
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    if (day > last) return std::nullopt;
    return DayDate{year, month, day};
}

}  // namespace

// ---- Alignment and fills

std::string Util::AlineaIzquierda(std::string_view texto, int ancho) const {
    return ancho <= 0 ? std::string() : PadRight(texto, ancho);
}

std::string Util::AlineaDerecha(std::string_view texto, int ancho) const {
    return ancho <= 0 ? std::string(texto) : PadLeft(texto, ancho);
}

std::string Util::RellenaCaracter(std::string_view texto, int ancho, std::string_view caracter) const {
    const int falta = ancho - Len(texto);
    if (falta <= 0) return std::string(texto);
    return std::string(texto) + String(falta, caracter.empty() ? std::string_view(" ") : caracter);
}

// ---- Checks of whole texts

bool Util::ValidaRUC(std::string_view texto) const {
    if (texto.size() != 11 || !IsAllDigits(texto)) return false;
    return CheckDigitMod11(texto.substr(0, 10)) == texto[10] - '0';
}

bool Util::VerificaNumeroOrden(std::string_view sNumControl, std::string_view parteOrden,
                               std::string_view parteVerificador) const {
    if (parteOrden.size() > 10 || !IsAllDigits(parteOrden)) return false;
    const bool sinNumero = parteOrden.find_first_not_of('0') == std::string_view::npos;
    if (sinNumero) return parteVerificador.empty();  // "" or "0": no order number recorded
    if (parteVerificador.size() != 2 || !IsAllDigits(parteVerificador)) return false;
    const std::string control = Trim(sNumControl);
    if (control.empty()) return false;
    const auto check = OrderCheckDigits(control, parteOrden);
    return check && *check == (parteVerificador[0] - '0') * 10 + (parteVerificador[1] - '0');
}

bool Util::ValidaFechaRango(std::string_view fecha, std::string_view desde, std::string_view hasta) const {
    const auto f = ParseDayFirst(fecha);
    const auto d = ParseDayFirst(desde);
    const auto h = ParseDayFirst(hasta);
    return f && d && h && *d <= *f && *f <= *h;
}

bool Util::ValidaNumero(std::string_view texto, bool conPunto, bool conSigno, bool conComa) const {
    std::string_view s = texto;
    if (conSigno && !s.empty() && s.front() == '-') s.remove_prefix(1);
    bool anyDigit = false, seenPoint = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
        } else if (c == '.' && conPunto && !seenPoint) {
            seenPoint = true;
        } else if (c != ',' || !conComa || seenPoint) {
            return false;
        }
    }
    return anyDigit;
}

bool Util::ValidaAlfanumerico(std::string_view texto, bool conEspacio, bool conGuion) const {
    if (texto.empty()) return false;
    for (unsigned char c : Utf8ToCp1252(texto)) {
        if (c == kBackspace || FiltraAlfanumerico(c, conEspacio, conGuion) == 0) return false;
    }
    return true;
}

bool Util::ValidaTexto(std::string_view texto, bool esNombre) const {
    bool anyLetter = false;
    for (unsigned char c : Utf8ToCp1252(texto)) {
        if (c == kBackspace || FiltraTexto(c, esNombre) == 0) return false;
        anyLetter = anyLetter || IsLetter(c);
    }
    return anyLetter;
}

// ---- Key filters

std::int16_t Util::FiltraNumero(std::int16_t KeyAscii, bool conPunto, bool conSigno, bool conComa) const {
    const std::int16_t k = KeyAscii;
    if (k == kBackspace || IsDigit(k) || (conPunto && k == '.') || (conSigno && k == '-') ||
        (conComa && k == ',')) {
        return k;
    }
    return 0;
}

std::int16_t Util::FiltraAlfanumerico(std::int16_t KeyAscii, bool conEspacio, bool conGuion) const {
    const std::int16_t k = KeyAscii;
    if (k == kBackspace || IsAsciiLetter(k) || IsDigit(k) || (conEspacio && k == ' ') ||
        (conGuion && k == '-')) {
        return k;
    }
    return 0;
}

std::int16_t Util::FiltraTexto(std::int16_t KeyAscii, bool esNombre) const {
    const std::int16_t k = KeyAscii;
    if (k == kBackspace || IsLetter(k) || IsDigit(k)) return k;
    if (k < 32 || k > 255) return 0;
    const char c = static_cast<char>(static_cast<unsigned char>(k));
    if (kNameMarks.find(c) != std::string_view::npos) return k;
    if (!esNombre && kFreeTextMarks.find(c) != std::string_view::npos) return k;
    return 0;
}

std::int16_t Util::ConvierteMayuscula(std::int16_t& KeyAscii) const {
    const std::int16_t k = KeyAscii;
    if (k >= 'a' && k <= 'z') {
        KeyAscii = static_cast<std::int16_t>(k - 32);
    } else if (k >= 224 && k <= 254 && k != 247) {  // à..þ except ÷; ñ (241) -> Ñ (209)
        KeyAscii = static_cast<std::int16_t>(k - 32);
    } else if (k == 154 || k == 156 || k == 158) {  // š œ ž
        KeyAscii = static_cast<std::int16_t>(k - 16);
    } else if (k == 255) {  // ÿ -> Ÿ
        KeyAscii = 159;
    }
    return KeyAscii;
}

// ---- Files and archive names

bool Util::ExisteRuta(std::string_view ruta) const {
    if (ruta.empty()) return false;
    std::error_code ec;
    const auto st = std::filesystem::status(std::filesystem::path(std::string(ruta)), ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

std::string Util::CalculaVerificador(std::string_view texto) const {
    std::string out(texto);
    out.push_back(static_cast<char>('0' + CheckDigitMod11(Utf8ToCp1252(texto))));
    return out;
}

// The digit substitution of the payments archives' names: digit d stands as kDigitosArchivo[d].
// The archives that the payments imports accept are named with this same table.
constexpr std::string_view kDigitosArchivo = "7305918264";

std::string Util::SustituyeDigitos(std::string_view texto) const {
    std::string out(texto);
    for (char& c : out)
        if (c >= '0' && c <= '9') c = kDigitosArchivo[static_cast<std::size_t>(c - '0')];
    return out;
}

// ---- Messages

void Util::SetMessageSink(MessageSink sink) {
    sink_ = std::move(sink);
}

void Util::MuestraMensaje(std::string_view texto, std::string_view titulo, int, int, int) const {
    if (sink_) {
        sink_(std::string(texto), std::string(titulo));
    } else {
        std::cerr << titulo << ": " << texto << '\n';
    }
}

}  // namespace qz
