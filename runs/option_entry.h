// The LISP function that reads and sets the module's options.
#pragma once

namespace ozkpro {

// (ozkpro-option NAME) returns the option's value as a string; (ozkpro-option NAME VALUE) sets it and
// returns the new value. A bad name or value, or an option this build does not draw by, prints one
// line saying what is allowed and returns nil.
int lispOzkproOption();

}  // namespace ozkpro
