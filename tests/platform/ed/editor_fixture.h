// Editor tests: answers from a script text, output captured, and a small drawing to select from.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities.h"
#include "db/layer_table.h"
#include "ed/editor_session.h"
#include "ed/host_application_services.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_transcript = std::make_shared<OzkStringTranscript>();
        ozkEditor().setTranscript(m_transcript);
        ozkEditor().progress().setLive(false);
    }
    void TearDown() override
    {
        OzkEditor& ed = ozkEditor();
        ed.setInputSource(nullptr);
        ed.setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
        if (m_db) {
            ed.forgetDatabase(m_db.get());
            acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        }
    }

    // The answers the next prompts get, written as script lines.
    void answers(const std::string& script)
    {
        m_script = std::make_unique<std::istringstream>(script);
        ozkEditor().setInputSource(std::make_shared<OzkScriptInput>(*m_script));
    }
    std::string output() const { return m_transcript->text(); }
    void clearOutput() { m_transcript->clear(); }

    // A default drawing made the working database.
    AcDbDatabase& drawing()
    {
        if (!m_db) {
            m_db = std::make_unique<AcDbDatabase>(true);
            acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
        }
        return *m_db;
    }
    AcDbObjectId add(AcDbEntity* entity, const char* layer = "0")
    {
        AcDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(acdbOpenObject(ms, drawing().modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        entity->setLayer(layer);
        AcDbObjectId id;
        EXPECT_EQ(ms->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        ms->close();
        return id;
    }
    AcDbObjectId line(double x0, double y0, double x1, double y1, const char* layer = "0")
    {
        return add(new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)), layer);
    }
    void addLayer(const char* name, bool frozen, bool off)
    {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(drawing().getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setIsFrozen(frozen);
        layer->setIsOff(off);
        ASSERT_EQ(table->add(layer), Acad::eOk);
        layer->close();
        table->close();
    }

private:
    std::shared_ptr<OzkStringTranscript> m_transcript;
    std::unique_ptr<std::istringstream> m_script;
    std::unique_ptr<AcDbDatabase> m_db;
};
