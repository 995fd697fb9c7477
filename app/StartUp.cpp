// The start-up sequence: initialise, create the main window from its stored
// description, run the loop. An error that escapes is shown, then the
// program ends normally.
#include "StartUp.h"

#include "System.h"
#include "TApplication.h"
#include "TForm1.h"

int WinMain(void* /*hInstance*/, void* /*hPrevInstance*/, char* /*lpCmdLine*/, int /*nCmdShow*/) {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    } catch (const ENoDisplay&) {
        // No window can show it: the entry says it on stderr and ends
        // with the code of a program that could not start.
        throw;
    } catch (...) {
        // Out of memory, or any error from outside the family: shown the
        // same way, and the program ends as normally.
        Application->HandleException();
    }
    return 0;
}
