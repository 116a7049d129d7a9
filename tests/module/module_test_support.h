// Shared pieces of the module's unit tests: settings reset per test, a target drawing, and copies of
// what the conversion wrote into it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/created_id_list.h"
#include "conversion/unprocessed_counts.h"
#include "db/database.h"
#include "db/entities.h"
#include "ed/user_profile.h"
#include "projection/module_options.h"
#include "projection/projection_settings.h"
#include "runs/kept_settings.h"

inline std::ostream& operator<<(std::ostream& os, const AcGeVector3d& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, const AcGePoint3d& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9)
{
    if (a.distanceTo(b) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " are " << a.distanceTo(b) << " apart";
}

inline testing::AssertionResult near(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-9)
{
    if ((a - b).length() <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " differ by " << (a - b).length();
}

// Copies of the target's model-space entities in order, so tests read them without keeping anything open.
inline std::vector<std::unique_ptr<AcDbEntity>> modelSpaceCopies(const AcDbDatabase& db)
{
    std::vector<std::unique_ptr<AcDbEntity>> copies;
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db.getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* modelSpace = nullptr;
    EXPECT_EQ(blocks->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForRead), Acad::eOk);
    blocks->close();
    for (AcDbObjectId id : modelSpace->entityIds()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        copies.emplace_back(static_cast<AcDbEntity*>(entity->clone()));
        entity->close();
    }
    modelSpace->close();
    return copies;
}

inline std::vector<AcDbObjectId> modelSpaceIds(const AcDbDatabase& db)
{
    AcDbBlockTableRecord* modelSpace = nullptr;
    EXPECT_EQ(acdbOpenObject(modelSpace, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = modelSpace->entityIds();
    modelSpace->close();
    return ids;
}

template <class T> std::vector<const T*> ofClass(const std::vector<std::unique_ptr<AcDbEntity>>& entities)
{
    std::vector<const T*> found;
    for (const auto& e : entities)
        if (const T* t = T::cast(e.get()))
            found.push_back(t);
    return found;
}

// A layer's record copied out of a database; null when the name is not there.
inline std::unique_ptr<AcDbLayerTableRecord> layerCopy(const AcDbDatabase& db, const std::string& name)
{
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* record = nullptr;
    std::unique_ptr<AcDbLayerTableRecord> copy;
    if (layers->getAt(name, record, AcDb::kForRead) == Acad::eOk) {
        copy.reset(static_cast<AcDbLayerTableRecord*>(record->clone()));
        record->close();
    }
    layers->close();
    return copy;
}

// Appends an entity to a database's model space and closes it; returns its id.
inline AcDbObjectId addToModelSpace(AcDbDatabase& db, AcDbEntity* entity)
{
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db.getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* modelSpace = nullptr;
    EXPECT_EQ(blocks->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite), Acad::eOk);
    blocks->close();
    AcDbObjectId id;
    EXPECT_EQ(modelSpace->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    modelSpace->close();
    return id;
}

// Adds a layer with the given state to a database.
inline void addLayer(AcDbDatabase& db, const std::string& name, std::uint16_t color, bool frozen = false,
                     bool off = false, bool locked = false)
{
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getSymbolTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    AcCmColor c;
    c.setColorIndex(color);
    record->setColor(c);
    record->setIsFrozen(frozen);
    record->setIsOff(off);
    record->setIsLocked(locked);
    ASSERT_EQ(layers->add(record), Acad::eOk);
    record->close();
    layers->close();
}

// A block of a drawing holding the given entities (taken), and its id.
inline AcDbObjectId addBlock(AcDbDatabase& db, const std::string& name, std::vector<AcDbEntity*> entities)
{
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db.getSymbolTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, record), Acad::eOk);
    blocks->close();
    for (AcDbEntity* entity : entities) {
        EXPECT_EQ(record->appendAcDbEntity(entity), Acad::eOk);
        entity->close();
    }
    record->close();
    return id;
}

// An entity of a kind the database keeps without a model, reporting the given class name.
inline OzkRawEntity* unmodelled(const char* className, const char* dxfType)
{
    return new OzkRawEntity(AcRxClass::intern(className, AcDbEntity::desc()), dxfType);
}

// Every test starts from the load-time settings with the source drawing as the settings' source, and
// checks that nothing was left open in either drawing.
// Each test has a profile of its own, in a folder that goes with it: a test never reads or changes
// the settings of the user who runs it.
class TestProfile {
public:
    TestProfile()
        : m_folder(std::filesystem::path(testing::TempDir()) /
                   ("ozk-profile-" + std::to_string(::getpid()) + "-" + std::to_string(s_serial++)))
    {
        std::filesystem::remove_all(m_folder);
        ozkUserProfile().open(path());
    }
    ~TestProfile()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        ozkUserProfile().open("");
    }
    TestProfile(const TestProfile&) = delete;
    TestProfile& operator=(const TestProfile&) = delete;
    std::string path() const { return (m_folder / "profile").string(); }
    std::filesystem::path folder() const { return m_folder; }

private:
    static inline int s_serial = 0;
    std::filesystem::path m_folder;
};

class ModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        profile.emplace();
        ozkpro::projectionSettings = ozkpro::ProjectionSettings{};
        ozkpro::dialogChoices = ozkpro::DialogChoices{};
        ozkpro::projectionSettings.sourceDatabase = &source;
        ozkpro::unprocessedCounts.clear();
        ozkpro::resetOptions();
    }
    void TearDown() override
    {
        EXPECT_TRUE(source.openObjects().empty()) << "an object of the source drawing was left open";
        EXPECT_TRUE(target.openObjects().empty()) << "an object of the target drawing was left open";
        ozkpro::projectionSettings = ozkpro::ProjectionSettings{};
        ozkpro::unprocessedCounts.clear();
        ozkpro::resetOptions();
        profile.reset();
    }
    std::vector<std::unique_ptr<AcDbEntity>> output() const { return modelSpaceCopies(target); }

    AcDbDatabase source{true};
    AcDbDatabase target{true};
    ozkpro::CreatedIdList ids;
    std::optional<TestProfile> profile;
};
