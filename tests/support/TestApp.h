// One application over a headless system with the tests' form created, and
// the loop run through virtual time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ErrorBoxes.h"
#include "HeadlessLoop.h"
#include "TApplication.h"
#include "TestForm.h"
#include "TestResources.h"

struct TestApp {
    explicit TestApp(const std::string& description = TestFormDescription());
    ~TestApp();
    HeadlessSeam system;
    ErrorBoxWatch boxes{system};
    TestResources resources;
    std::unique_ptr<TApplication> application;
    TTestForm* form = nullptr;
    void Run(std::uint64_t ms) { RunFor(*application, system, ms); }
    void Settle() { RunFor(*application, system, 0); }
};

