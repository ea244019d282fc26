// Control arrays: controls sharing one name and one set of event procedures, told apart by an
// Index that may leave gaps (txtValor(100), txtValor(128), ...).
//
//     ControlArray<TextBox> txtValor{"txtValor"};
//     fraDeuda.Add(txtValor, 146);                 // declares txtValor(146) in fraDeuda
//     txtValor.Wire(&TextBox::OnChange, [this](int Index) { txtValor_Change(Index); });
//     txtValor(146).Text = "0";
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

namespace qz {

template <class T>
class ControlArray {
    static_assert(std::is_base_of_v<Control, T>);

  public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }

    // The element of that index; an index without an element throws std::out_of_range (the
    // original's error 340).
    T& operator()(int index) const {
        auto it = items_.find(index);
        if (it == items_.end())
            throw std::out_of_range("Control array element '" + name_ + "(" + std::to_string(index) +
                                    ")' does not exist");
        return *it->second;
    }
    T& operator[](int index) const { return (*this)(index); }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? 0 : items_.rbegin()->first; }
    std::vector<int> Indexes() const {
        std::vector<int> v;
        for (auto& [i, p] : items_) v.push_back(i);
        return v;
    }
    // Elements in index order.
    std::vector<T*> Elements() const {
        std::vector<T*> v;
        for (auto& [i, p] : items_) v.push_back(p.get());
        return v;
    }

    // Load at run time: a new element in the container of the lowest element, with that
    // element's design settings, hidden, and the array's event procedures.
    T& Load(int index) {
        if (items_.empty()) throw std::logic_error("Load " + name_ + ": the array has no element to copy");
        if (Exists(index))
            throw std::logic_error("Load " + name_ + "(" + std::to_string(index) + "): already loaded");
        T& first = *items_.begin()->second;
        Control* container = first.Container();
        T& e = Create(index);
        container->Place(e, name_, index);
        static_cast<Control&>(e).CopyDesignFrom(first);
        e.Visible = false;
        Adopt(e);
        if (Form* f = e.GetForm()) f->NotifyStructure(e, true);
        return e;
    }
    // Unload at run time: the element leaves its form; it is destroyed once the event being
    // handled has ended.
    void Unload(int index) {
        auto it = items_.find(index);
        if (it == items_.end()) return;
        std::unique_ptr<T> owned = std::move(it->second);
        items_.erase(it);
        T& e = *owned;
        if (Form* f = e.GetForm()) f->Remove(e, std::move(owned));
    }

    // Wires one event of every element, present and loaded later, to a procedure taking the
    // element's Index first (a function member that answers, such as a box's KeyRule, too):
    //     cmdAccion.Wire(&CommandButton::OnClick, [this](int Index) { cmdAccion_Click(Index); });
    //     txtValor.Wire(&TextBox::OnKeyPress, [this](int Index, int& KeyAscii) { ... });
    template <class C, class R, class... A, class F>
    void Wire(std::function<R(A...)> C::*slot, F procedure) {
        static_assert(std::is_base_of_v<C, T>);
        auto apply = [slot, procedure](T& e) {
            int index = e.Index();
            (e.*slot) = [procedure, index](A... args) -> R {
                if constexpr (std::is_void_v<R>)
                    procedure(index, std::forward<A>(args)...);
                else
                    return procedure(index, std::forward<A>(args)...);
            };
        };
        for (auto& [i, p] : items_) apply(*p);
        wirings_.push_back(apply);
    }

    // The same with a member function of the form:
    //     txtValor.Wire(&TextBox::OnKeyPress, this, &FrmEjemplo::txtValor_KeyPress);
    template <class C, class R, class... A, class Obj, class M>
    requires std::is_member_function_pointer_v<M>
    void Wire(std::function<R(A...)> C::*slot, Obj* form, M procedure) {
        Wire(slot, [form, procedure](int index, A... args) -> decltype(auto) {
            return std::invoke(procedure, form, index, std::forward<A>(args)...);
        });
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    friend class Control;

    T& Create(int index) {
        if (Exists(index))
            throw std::logic_error("Control array element '" + name_ + "(" + std::to_string(index) +
                                   ")' declared twice");
        auto p = std::make_unique<T>();
        T& e = *p;
        items_.emplace(index, std::move(p));
        return e;
    }
    // Gives a placed element the array's event procedures.
    void Adopt(T& e) {
        for (auto& w : wirings_) w(e);
    }

    std::string name_;
    std::map<int, std::unique_ptr<T>> items_;
    std::vector<std::function<void(T&)>> wirings_;
};

template <class C>
C& Control::Add(ControlArray<C>& array, int index) {
    C& e = array.Create(index);
    Place(e, array.Name(), index);
    array.Adopt(e);
    return e;
}

}  // namespace qz
