// Builds a form from its stored description: its settings, its components,
// its members and handlers bound by name, and the layout measure applied.
#pragma once

#include "Resources.h"

class TForm;

// Reads the form's stored description (found under its class name) and
// builds its settings and components. Throws EResNotFound or EReadError,
// naming the line, column, component and property, before anything is built.
void ReadFormDescription(TForm& form, const ResourceTable& resources);
