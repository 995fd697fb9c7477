// What the probe programs of the smoke, browser and Windows tests share: a
// form class of their own, whose class table comes from the two binding
// lists the class gives, and the entry that creates it and runs the loop.
#pragma once

#include <array>
#include <iostream>
#include <memory>
#include <string_view>

#include "Exception.h"
#include "FormClass.h"
#include "Resources.h"
#include "System.h"
#include "TApplication.h"
#include "TForm.h"

// class TBoxForm : public TProbeForm<TBoxForm> { ... static constexpr auto
// Members() { return std::array{BindMember<&TBoxForm::Ticks>("Ticks")}; }
// and Handlers() the same way }.
template <class Form> class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {}
    const FormClassInfo& ClassInfo() const override {
        static constexpr auto members = Form::Members();
        static constexpr auto handlers = Form::Handlers();
        static constexpr FormClassInfo info{Form::ClassName, members, handlers};
        return info;
    }
};

// The probe's WinMain: creates its form from the stored description and
// runs the loop; an error that escapes is shown in the error box.
template <class Form> int RunProbe(Form*& form) {
    try {
        Application->Initialize();
        Application->CreateForm(form);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

// The probe's process entry over the seam it was built for. Without a
// display it ends with 77, the tests' skip; a start-up error is printed
// rather than shown, since no one would be there to confirm a box.
template <class Form> int ProbeMain(std::string_view name, Form*& form) {
    try {
        const std::unique_ptr<SystemSeam> system = CreateNativeSeam();
        TApplication application(*system, EmbeddedResources());
        Application->Initialize();
        Application->CreateForm(form);
        Application->Run();
        return 0;
    } catch (const ENoDisplay& error) {
        std::cerr << name << ": " << error.what() << "\n";
        return 77;
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << "\n";
        return 1;
    }
}
