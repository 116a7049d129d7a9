// The host's profile of the user: named text values that the host and its modules keep from one
// session to the next, in one file under the user's configuration folder.
#pragma once

#include <map>
#include <string>

class OzkUserProfile {
public:
    // How the file was found when the profile was opened.
    enum class State {
        kRead,        // read whole
        kMissing,     // there is none yet: the profile starts empty
        kUnreadable,  // the system would not give it (a folder, no permission): empty, and never written
        kDamaged,     // not a profile (a line that is no NAME=VALUE, not UTF-8, too large): empty
    };

    // $XDG_CONFIG_HOME/ozkhost/profile, else $HOME/.config/ozkhost/profile; empty when neither
    // variable names a folder.
    static std::string defaultPath();

    // Reads the profile of that file (empty: a profile kept in memory only). Read-only: values set
    // during the session are kept for it and never written, so that a program that reads the user's
    // settings cannot change them.
    void open(std::string path, bool readOnly = false);
    // The profile at the default path, opened once: what a host that opened none offers.
    void openDefaultOnce();

    const std::string& path() const { return m_path; }
    State state() const { return m_state; }
    // For a damaged file the line at fault (0 for the file as a whole), and the reason in words for a
    // damaged or unreadable one.
    int problemLine() const { return m_problemLine; }
    const std::string& problem() const { return m_problem; }
    bool readOnly() const { return m_readOnly; }

    // The value of a name, or false when the profile has none.
    bool value(const std::string& name, std::string& result) const;
    // Sets a value for this session and writes the profile at once, unless it is read-only. False
    // with the reason when the name is not one a profile holds (letters, digits, '.', '_', '-'), the
    // value holds a NUL, or the file could not be written (the value is kept for the session then).
    // A damaged file is kept beside the new one, as PATH.damaged, before it is first written over;
    // an unreadable one is never written over.
    bool setValue(const std::string& name, const std::string& value, std::string& error);
    // Several values at once, in one write of the file; the same rules.
    bool setValues(const std::map<std::string, std::string>& values, std::string& error);

private:
    bool write(std::string& error);

    std::string m_path;
    State m_state = State::kMissing;
    int m_problemLine = 0;
    std::string m_problem;
    bool m_readOnly = false;
    bool m_opened = false;
    bool m_damagedKept = false;
    std::map<std::string, std::string> m_values;
};

// The host's one profile.
OzkUserProfile& ozkUserProfile();

// The profile's values as modules reach them: RTNORM, or RTERROR when the profile has no value of
// that name (acedGetEnv) or could not keep it (acedSetEnv, which writes the profile at once).
int acedGetEnv(const char* name, std::string& value);
int acedSetEnv(const char* name, const char* value);
