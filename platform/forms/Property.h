// Properties of controls and forms: plain-looking members that read as values and notify the
// control's observers when they change. A property may carry its own setter when setting it
// has effects (a text box's Text raises Change, an option button's Value clears its group).
//
//     txtRazon.Text = "ACME";           // runs the Text rules, notifies observers
//     if (chkIgv.Value == 1) ...        // reads like a value
//     std::string s = txtRazon.Text;    // converts
//     txtRazon.Text->size()             // member access through ->
//     Val(txtValor(i).Text)             // a text property converts to std::string_view too
//     db.Execute(sql, txtRuc.Text.get())  // get() where a type takes both std::string and
//                                         // std::string_view (qz::Value): the plain form is ambiguous
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace qz {

class Control;

// A property value seen without its type (introspection, generic renderers).
using PropValue = std::variant<bool, int, double, std::string>;

std::string PropValueText(const PropValue& v);
bool PropValueToBool(const PropValue& v);
int PropValueToInt(const PropValue& v);
double PropValueToDouble(const PropValue& v);

class PropertyBase {
  public:
    PropertyBase(Control* owner, const char* name);
    PropertyBase(const PropertyBase&) = delete;
    PropertyBase& operator=(const PropertyBase&) = delete;
    virtual ~PropertyBase() = default;

    const char* Name() const { return name_; }
    Control& Owner() const { return *owner_; }

    virtual PropValue Get() const = 0;
    // Sets through the property's own rules, as code setting it would.
    virtual void Set(const PropValue& v) = 0;
    // Puts a value back as it was, past the property's own rules: no setter, so no event runs;
    // observers hear it when it changed.
    virtual void Restore(const PropValue& v) = 0;

  protected:
    void Changed();  // tells the owner's observers
    Control* owner_;
    const char* name_;
};

template <class T>
class Property : public PropertyBase {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, double> ||
                      std::is_same_v<T, std::string>,
                  "properties hold bool, int, double or std::string");

  public:
    // The setter, when given, decides what assigning means; it stores through Assign().
    using Setter = void (*)(Control&, const T&);

    Property(Control* owner, const char* name, T initial = T{}, Setter setter = nullptr)
        : PropertyBase(owner, name), value_(std::move(initial)), setter_(setter) {}

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    operator std::string_view() const requires std::is_same_v<T, std::string> { return value_; }
    const T* operator->() const { return &value_; }

    Property& operator=(const T& v) {
        if (setter_)
            setter_(*owner_, v);
        else
            Assign(v);
        return *this;
    }
    Property& operator=(const Property& other) { return *this = T(other.value_); }
    template <class U>
    requires(std::is_same_v<T, std::string>&& std::is_convertible_v<U, std::string_view> &&
             !std::is_same_v<std::decay_t<U>, std::string>) Property&
    operator=(const U& v) {
        return *this = std::string(std::string_view(v));
    }

    Property& operator+=(const T& v) requires(!std::is_same_v<T, bool>) { return *this = T(value_ + v); }
    Property& operator-=(const T& v) requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return *this = T(value_ - v);
    }

    // Stores without running the setter; notifies when the value changed. Returns whether it
    // changed.
    bool Assign(const T& v) {
        if (value_ == v) return false;
        value_ = v;
        Changed();
        return true;
    }

    PropValue Get() const override { return value_; }
    void Set(const PropValue& v) override {
        if constexpr (std::is_same_v<T, bool>)
            *this = PropValueToBool(v);
        else if constexpr (std::is_same_v<T, int>)
            *this = PropValueToInt(v);
        else if constexpr (std::is_same_v<T, double>)
            *this = PropValueToDouble(v);
        else
            *this = PropValueText(v);
    }
    void Restore(const PropValue& v) override {
        if (const T* was = std::get_if<T>(&v)) Assign(*was);
    }

    friend bool operator==(const Property& a, const Property& b) { return a.value_ == b.value_; }
    friend bool operator==(const Property& a, const T& b) { return a.value_ == b; }
    friend auto operator<=>(const Property& a, const T& b) requires std::is_arithmetic_v<T> {
        return a.value_ <=> b;
    }
    friend T operator+(const Property& a, const Property& b) requires std::is_same_v<T, std::string> {
        return a.value_ + b.value_;
    }
    friend T operator+(const Property& a, const T& b) requires std::is_same_v<T, std::string> {
        return a.value_ + b;
    }
    friend T operator+(const T& a, const Property& b) requires std::is_same_v<T, std::string> {
        return a + b.value_;
    }
    friend T operator+(const Property& a, const char* b) requires std::is_same_v<T, std::string> {
        return a.value_ + b;
    }
    friend T operator+(const char* a, const Property& b) requires std::is_same_v<T, std::string> {
        return a + b.value_;
    }

  private:
    T value_;
    Setter setter_;
};

}  // namespace qz
