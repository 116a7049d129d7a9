// The framework's own texts (its messages and tool tips) in the user's language: Russian when the
// system's language is Russian, English otherwise.
#pragma once

// The text in the user's language (an English text the framework does not translate comes back as
// it is).
const char* ozkFrameworkText(const char* english);
// Whether the user's language is Russian: the first of LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG that is set decides, as gettext and Qt decide.
bool ozkUserLanguageIsRussian();
