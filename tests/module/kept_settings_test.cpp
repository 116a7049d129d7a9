// The settings kept between sessions: what a second session finds, and what a profile that holds
// less, or other, than the module writes gives.
#include <fstream>
#include <string>

#include "editor_test_support.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "runs/kept_settings.h"

using namespace ozkpro;

namespace {

// Sends the settings through a real file, then compares the globals and the exact editor message.
// A test saves through the module or puts raw text in place with writeProfile(), then calls
// load(), which stands for a new session: it resets the globals, reads the profile and returns
// what was printed. A changed file must be opened again before load(), which does not do so
// itself.
class KeptSettingsTest : public ModuleTest {
protected:
    // The folder is made first because an output stream does not create one and would fail
    // silently. The temporary stream closes at the end of its statement, so the text is written
    // out before the profile is opened.
    void writeProfile(const std::string& text)
    {
        std::filesystem::create_directories(profile->folder());
        std::ofstream(profile->path(), std::ios::binary) << text;
        ozkUserProfile().open(profile->path());
    }
    // A new session: the module's state as the host loads it, then the kept settings.
    std::string load()
    {
        // Reset first, so a value seen after loading comes from the profile or a default, not from
        // an earlier step of the test.
        projectionSettings = ProjectionSettings{};
        dialogChoices = DialogChoices{};
        resetOptions();
        EditorScope editor;
        loadKeptSettings();
        return editor.text();
    }
};

}  // namespace

TEST_F(KeptSettingsTest, ASecondSessionFindsWhatTheFirstKeptAndSaysNothing)
{
    dialogChoices = {AxonometryType::kCustomAngles, {30.5, -45.25, 1e-3}, true, false};
    projectionSettings.segmentCount = 1000;
    saveKeptSettings();
    ozkUserProfile().open(profile->path());
    EXPECT_EQ(load(), "");
    EXPECT_EQ(dialogChoices.kind, AxonometryType::kCustomAngles);
    // Compared exactly: 1e-3 has no exact binary form, so a text with too few digits would fail
    // here.
    EXPECT_EQ(dialogChoices.angles, (std::array<double, 3>{30.5, -45.25, 1e-3}));
    EXPECT_TRUE(dialogChoices.mirror);
    EXPECT_FALSE(dialogChoices.selectEntities);
    // The runs start from the kept choices too.
    EXPECT_EQ(projectionSettings.segmentCount, 1000);
    EXPECT_EQ(projectionSettings.mirrorSign, -1);
    EXPECT_EQ(projectionSettings.axonometryType, AxonometryType::kCustomAngles);
    EXPECT_EQ(projectionSettings.axisAngles, dialogChoices.angles);
    for (const OptionDescription& option : optionDescriptions())
        EXPECT_EQ(optionValueIndex(option.id), 0) << option.name;
}

TEST_F(KeptSettingsTest, ValuesInAFormTheModuleRefusesKeepTheirDefaultsAndOneLineNamesThem)
{
    // Five of the six lines are refused: 9 is above 5, nan is not finite, 3 is below 4, and two
    // words are not accepted values. Mirror=1 is taken, so the message leaves it out.
    writeProfile("OzkPro.Kind=9\nOzkPro.Angles=1,2,nan\nOzkPro.Segments=3\nOzkPro.Mirror=1\n"
                 "OzkPro.SelectEntities=yes\nOzkPro.Option.hidden=sometimes\n");
    const std::string said = load();
    EXPECT_EQ(said, "\nНастройки OzkPro в профиле " + profile->path() +
                        " не приняты (OzkPro.Kind: тип аксонометрии — от 0 до 5; OzkPro.Angles: три конечных числа "
                        "градусов через запятую; OzkPro.Segments: Количество сегментов — от 4 до 1000; "
                        "OzkPro.SelectEntities: 0 или 1; OzkPro.Option.hidden: допустимы show, dashed, hide): "
                        "для них взяты значения по умолчанию\n");
    EXPECT_EQ(dialogChoices.kind, AxonometryType::kIsometric);
    EXPECT_EQ(dialogChoices.angles, (std::array<double, 3>{180, 315, 90}));
    EXPECT_EQ(projectionSettings.segmentCount, kLoadTimeSegmentCount);
    EXPECT_TRUE(dialogChoices.mirror);  // the sound value is taken
    EXPECT_TRUE(dialogChoices.selectEntities);
    EXPECT_EQ(optionValueIndex(OptionId::kHidden), 0);
}

TEST_F(KeptSettingsTest, AMissingDamagedOrUnreadableProfileGivesTheDefaultsAndOneLine)
{
    const std::string path = profile->path();
    EXPECT_EQ(load(), "\nНастройки OzkPro не найдены в профиле " + path + ": взяты значения по умолчанию\n");

    writeProfile("OzkPro.Segments=50\nthis is not a setting\n");
    EXPECT_EQ(load(), "\nПрофиль " + path + " повреждён (строка 2: it is not NAME=VALUE): настройки OzkPro по "
                          "умолчанию, прежний файл останется как " + path + ".damaged\n");
    // The first line is well formed, yet its 50 is not used: one broken line rejects the whole
    // profile.
    EXPECT_EQ(projectionSettings.segmentCount, kLoadTimeSegmentCount);

    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    ozkUserProfile().open(path);
    EXPECT_EQ(load(), "\nПрофиль " + path + " не прочитан (it is a folder, not a file): настройки OzkPro по умолчанию\n");
    // Saving into it fails, and says so once a session.
    EditorScope editor;
    saveKeptSettings();
    // Changed so that the second save has a new value to write; the expected text still holds a
    // single message.
    projectionSettings.segmentCount = 30;
    saveKeptSettings();
    EXPECT_EQ(editor.text(), "\nНастройки OzkPro не сохранены: the profile " + path +
                                 " could not be read (it is a folder, not a file), and is not written over\n");
}

TEST_F(KeptSettingsTest, AnglesAreReadAsPeopleTypeThem)
{
    // Blanks are accepted around a number but not inside it, and a comma works as the decimal
    // mark. 1e999 is beyond the range of a double and gives no angle, as inf does.
    const struct {
        const char* text;
        std::optional<double> angle;
    } cases[] = {
        {"30", 30.0}, {" -45.5 ", -45.5}, {"+7", 7.0}, {"12,25", 12.25}, {"1e2", 100.0}, {"", std::nullopt},
        {"abc", std::nullopt}, {"1.5.2", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e999", std::nullopt}, {"30°", std::nullopt}, {"3 0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseAngle(c.text), c.angle) << c.text;
    // Text and back must give the same double, so angleText() has to keep enough digits for 1/3.
    for (double angle : {0.0, 187.17, -1e-300, 318.58, 1.0 / 3.0})
        EXPECT_EQ(parseAngle(angleText(angle)), angle) << angleText(angle);
    EXPECT_EQ(angleText(210.0), "210");
}
