// How a form class declares what its stored description may bind to: one
// table of component members and one of event handlers, looked up by name
// once, when the form is read.
#pragma once

#include <span>
#include <string_view>

#include "TComponent.h"

class TForm;

struct MemberBinding {
    std::string_view name;
    std::string_view className;  // the class the member expects
    bool (*assign)(TForm& form, TComponent* component);  // false: wrong class
};

struct HandlerBinding {
    std::string_view name;
    TNotifyEvent (*make)(TForm& form);
};

struct FormClassInfo {
    std::string_view className;
    std::span<const MemberBinding> members;
    std::span<const HandlerBinding> handlers;
};

namespace form_class_detail {
template <class T> struct MemberPointer;
template <class Form, class Component> struct MemberPointer<Component* Form::*> {
    using FormType = Form;
    using ComponentType = Component;
};
template <class T> struct MethodPointer;
template <class Form> struct MethodPointer<void (Form::*)(TObject*)> {
    using FormType = Form;
};

template <auto Member> bool Assign(TForm& form, TComponent* component) {
    using Traits = MemberPointer<decltype(Member)>;
    auto* typed = dynamic_cast<typename Traits::ComponentType*>(component);
    if (!typed) return false;
    static_cast<typename Traits::FormType&>(form).*Member = typed;
    return true;
}

template <auto Method> TNotifyEvent Make(TForm& form) {
    using FormType = typename MethodPointer<decltype(Method)>::FormType;
    FormType* self = &static_cast<FormType&>(form);
    return [self](TObject* Sender) { (self->*Method)(Sender); };
}
}  // namespace form_class_detail

// BindMember<&TForm1::Kerze>("Kerze")
template <auto Member> constexpr MemberBinding BindMember(std::string_view name) {
    using Component = typename form_class_detail::MemberPointer<decltype(Member)>::ComponentType;
    return MemberBinding{name, Component::ClassName, &form_class_detail::Assign<Member>};
}

// BindHandler<&TForm1::KerzeClick>("KerzeClick")
template <auto Method> constexpr HandlerBinding BindHandler(std::string_view name) {
    return HandlerBinding{name, &form_class_detail::Make<Method>};
}
