// Fuzzes the form reader through the headless seam: the input is the stored
// description of either the game's window (TForm1, with the real artwork) or
// the tests' small form, whichever class it names. A description is either
// refused with an error of the Exception family, or it builds, shows, paints
// and runs its timers for a while without a single error box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ErrorBoxes.h"
#include "Exception.h"
#include "FuzzCheck.h"
#include "HeadlessLoop.h"
#include "Resources.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TestForm.h"

namespace {

// The pictures of both forms under their names, and the description under
// both class names; the input takes the first entry's place for each run.
class FuzzResources {
public:
    FuzzResources() : test_(MakeTestResources("")) {
        entries_.push_back({"TFORM1", {}});
        entries_.push_back({"TTESTFORM", {}});
        for (const char* name : {"MAINICON", "weihnachtsmann.ico", "wohnzimmer.bmp", "kerzenlicht.bmp", "paeckchen1.bmp",
                                 "paeckchen2.bmp", "paeckchen3.bmp"})
            entries_.push_back({name, *EmbeddedResources().Find(name)});
        for (const char* name : {"back.bmp", "lower.bmp", "plain.bmp", "upper.bmp"})
            entries_.push_back({name, *test_.Table().Find(name)});
    }

    ResourceTable With(std::span<const std::uint8_t> description) {
        entries_[0].data = description;
        entries_[1].data = description;
        return ResourceTable(entries_);
    }

private:
    TestResources test_;
    std::vector<ResourceEntry> entries_;
};

template <class FormClass> void CreateShowAndRun(std::span<const std::uint8_t> description) {
    static FuzzResources resources;
    const ResourceTable table = resources.With(description);
    HeadlessSeam system;
    ErrorBoxWatch boxes(system);
    TApplication application(system, table);
    FormClass* form = nullptr;
    try {
        application.CreateForm(form);
    } catch (const Exception&) {
        if (form) FuzzFinding("a refused description left its form behind");
        return;
    }
    form->Show();
    RunFor(application, system, 1500);
    if (!boxes.shown.empty()) FuzzFinding("an accepted description led to an error: " + boxes.shown.front().text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> description(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find("TTestForm") != std::string_view::npos)
        CreateShowAndRun<TTestForm>(description);
    else
        CreateShowAndRun<TForm1>(description);
    return 0;
}
