// The tests' application: created over its own headless system, destroyed
// before the system it runs on.
#include "TestApp.h"

TestApp::TestApp(const std::string& description) : resources(MakeTestResources(description)) {
    application = std::make_unique<TApplication>(system, resources.Table());
    application->CreateForm(form);
}

TestApp::~TestApp() {
    application.reset();
    TTestForm::onCreate = nullptr;
}
