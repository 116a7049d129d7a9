// Opening and closing objects by id, the write access changes need, the open-object list, handles
// and the handle seed.
#include <functional>

#include <gtest/gtest.h>

#include "db/database.h"
#include "db/entities.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::addToModelSpace;

TEST(ObjectOpen, ReadersShareWriterExcludes)
{
    AcDbDatabase db;
    const AcDbObjectId id = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));

    AcDbObject *r1 = nullptr, *r2 = nullptr, *w = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(r1, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbObject(r2, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(acdbOpenAcDbObject(w, id, AcDb::kForWrite), Acad::eWasOpenForRead);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(r1->upgradeOpen(), Acad::eWasOpenForRead);  // another reader still holds it
    EXPECT_EQ(r2->close(), Acad::eOk);
    EXPECT_EQ(r1->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(r1->isWriteEnabled());
    EXPECT_EQ(acdbOpenAcDbObject(r2, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    EXPECT_EQ(acdbOpenAcDbObject(w, id, AcDb::kForWrite), Acad::eWasOpenForWrite);
    EXPECT_EQ(r1->close(), Acad::eOk);
    EXPECT_EQ(r1->close(), Acad::eNotOpenForRead);
    EXPECT_TRUE(db.openObjects().empty());
}

TEST(ObjectOpen, NullErasedAndWrongClass)
{
    AcDbDatabase db;
    const AcDbObjectId id = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);

    AcDbCircle* circle = nullptr;
    EXPECT_EQ(acdbOpenObject(circle, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_TRUE(db.openObjects().empty()) << "a refused class check leaves the object closed";

    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(obj->erase(), Acad::eNotOpenForWrite);
    obj->close();
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(obj->erase(), Acad::eOk);
    obj->close();
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eWasErased);
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(obj->erase(false), Acad::eOk);
    obj->close();
    EXPECT_FALSE(id.isErased());
}

TEST(ObjectOpen, NewObjectsStayOpenUntilClosedAndAreListed)
{
    AcDbDatabase db;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine({0, 0, 0}, {1, 1, 0});
    AcDbObjectId lineId;
    ASSERT_EQ(ms->appendAcDbEntity(lineId, line), Acad::eOk);
    EXPECT_TRUE(line->isWriteEnabled());

    const std::vector<AcDbObjectId> open = db.openObjects();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], db.modelSpaceId()) << "listed in handle order";
    EXPECT_EQ(open[1], lineId);
    line->close();
    ms->close();
    EXPECT_TRUE(db.openObjects().empty());
}

// The database counts its open objects so that the check after every command costs nothing when
// none is open; the list must follow every way an object opens, closes or moves in open.
TEST(ObjectOpen, OpenListFollowsOpensClosesAndObjectsThatMoveInOpen)
{
    AcDbDatabase db;
    const AcDbObjectId line = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbObject *r1 = nullptr, *r2 = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(r1, line, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbObject(r2, line, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(db.openObjects(), std::vector<AcDbObjectId>{line});
    r2->close();
    EXPECT_EQ(db.openObjects().size(), 1u) << "one reader still holds it";
    ASSERT_EQ(r1->upgradeOpen(), Acad::eOk);
    ASSERT_EQ(r1->downgradeOpen(), Acad::eOk);
    EXPECT_EQ(db.openObjects().size(), 1u);
    r1->close();
    EXPECT_TRUE(db.openObjects().empty());

    // A vertex left open while its polyline enters the database is open in that database.
    auto* pl = new AcDb3dPolyline();
    AcDbObjectId v0;
    ASSERT_EQ(pl->appendVertex(v0, new AcDb3dPolylineVertex({1, 2, 3})), Acad::eOk);
    AcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(pl->openVertex(v, v0, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId plId = addToModelSpace(db, pl);
    EXPECT_EQ(db.openObjects(), std::vector<AcDbObjectId>{v0});
    v->close();
    EXPECT_TRUE(db.openObjects().empty());

    // A new object is open for write until closed; one the database refuses is not counted.
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* circle = new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0);
    AcDbObjectId circleId;
    ASSERT_EQ(ms->appendAcDbEntity(circleId, circle), Acad::eOk);
    EXPECT_EQ(ms->appendAcDbEntity(circleId, circle), Acad::eAlreadyInDb);
    EXPECT_EQ(db.openObjects().size(), 2u);
    circle->close();
    ms->close();
    EXPECT_TRUE(db.openObjects().empty());
    (void)plId;
}

TEST(ObjectOpen, CloseOutsideAnyDatabase)
{
    AcDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line.close(), Acad::eNotInDatabase);
    EXPECT_FALSE(line.isDatabaseResident());
}

TEST(ObjectOpen, WritingMarksObjectAndDatabaseModified)
{
    AcDbDatabase db;
    const AcDbObjectId id = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    line->setRawRecord("  0\nLINE\n");
    line->close();
    db.setModifiedSinceRead(false);
    EXPECT_FALSE(line->isModified());

    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({2, 0, 0});
    line->close();
    EXPECT_TRUE(line->isModified());
    EXPECT_TRUE(db.isModifiedSinceRead());
}

TEST(Handles, FileHandlesAreKeptAndNewOnesGoAboveEverything)
{
    AcDbDatabase db(false);
    AcDbObjectId a, b, c;
    ASSERT_EQ(db.addAcDbObjectClosed(a, new OzkRawObject("DICTIONARY"), {}, AcDbHandle(0x2A)), Acad::eOk);
    EXPECT_EQ(a.handle(), AcDbHandle(0x2A));
    EXPECT_GT(db.handseed().value(), 0x2Au);
    ASSERT_EQ(db.addAcDbObjectClosed(b, new OzkRawObject("DICTIONARY")), Acad::eOk);
    EXPECT_EQ(b.handle(), AcDbHandle(0x2B));

    auto* dup = new OzkRawObject("DICTIONARY");
    EXPECT_EQ(db.addAcDbObjectClosed(c, dup, {}, AcDbHandle(0x2A)), Acad::eDuplicateKey);
    EXPECT_FALSE(dup->isDatabaseResident()) << "a refused object stays the caller's";
    delete dup;

    db.setHandseed(AcDbHandle(0x100));
    ASSERT_EQ(db.addAcDbObjectClosed(c, new OzkRawObject("DICTIONARY")), Acad::eOk);
    EXPECT_EQ(c.handle(), AcDbHandle(0x100));
    db.setHandseed(AcDbHandle(0x10));  // never lowers the seed
    EXPECT_EQ(db.handseed(), AcDbHandle(0x101));

    AcDbObjectId found;
    ASSERT_EQ(db.getAcDbObjectId(found, AcDbHandle(0x2B)), Acad::eOk);
    EXPECT_EQ(found, b);
    EXPECT_EQ(db.getAcDbObjectId(found, AcDbHandle(0x99)), Acad::eKeyNotFound);
    EXPECT_TRUE(db.reserveHandle(AcDbHandle(0x200)));
    EXPECT_FALSE(db.reserveHandle(AcDbHandle(0x200)));
    EXPECT_EQ(db.newHandle(), AcDbHandle(0x201));
}

TEST(Handles, BlockBeginAndEndHandlesOfAFileAreNeverHandedOut)
{
    AcDbDatabase db(false);
    auto* block = new AcDbBlockTableRecord();
    block->setName("B");
    block->setBlockRecordHandles(AcDbHandle(0x30), AcDbHandle(0x31));
    AcDbObjectId id;
    ASSERT_EQ(db.addAcDbObjectClosed(id, block, {}, AcDbHandle(0x2F)), Acad::eOk);
    db.setHandseed(AcDbHandle(0x30));  // a file whose seed is too low
    ASSERT_EQ(db.addAcDbObjectClosed(id, new OzkRawObject("DICTIONARY")), Acad::eOk);
    EXPECT_EQ(id.handle(), AcDbHandle(0x32));
}

TEST(Handles, HexText)
{
    EXPECT_EQ(AcDbHandle::fromHex("1F").value(), 0x1Fu);
    EXPECT_EQ(AcDbHandle::fromHex("1f").value(), 0x1Fu);
    EXPECT_TRUE(AcDbHandle::fromHex("").isNull());
    EXPECT_TRUE(AcDbHandle::fromHex("G1").isNull());
    EXPECT_TRUE(AcDbHandle::fromHex("12345678901234567").isNull());
    EXPECT_EQ(AcDbHandle(0xABC).toHex(), "ABC");
    EXPECT_EQ(AcDbHandle().toHex(), "0");
}

TEST(SubObjects, VerticesHaveIdsOutsideAnyDatabaseAndGetHandlesWhenAdopted)
{
    auto* pl = new AcDb3dPolyline();
    AcDbObjectId v0;
    ASSERT_EQ(pl->appendVertex(v0, new AcDb3dPolylineVertex({1, 2, 3})), Acad::eOk);
    ASSERT_EQ(pl->appendVertex(new AcDb3dPolylineVertex({4, 5, 6})), Acad::eOk);
    EXPECT_FALSE(v0.isNull());
    EXPECT_EQ(v0.database(), nullptr);

    // The same open discipline applies before the parent has a database.
    AcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(pl->openVertex(v, v0, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(v->position(), AcGePoint3d(1, 2, 3));
    AcDb3dPolylineVertex* again = nullptr;
    EXPECT_EQ(pl->openVertex(again, v0, AcDb::kForWrite), Acad::eWasOpenForRead);
    EXPECT_EQ(v->close(), Acad::eOk);

    AcDbDatabase db;
    const AcDbObjectId plId = addToModelSpace(db, pl);
    EXPECT_EQ(v0.database(), &db);
    EXPECT_FALSE(v0.handle().isNull());
    AcDbObjectId viaHandle;
    ASSERT_EQ(db.getAcDbObjectId(viaHandle, v0.handle()), Acad::eOk);
    EXPECT_EQ(viaHandle, v0);
    EXPECT_EQ(v->ownerId(), plId);
    EXPECT_FALSE(pl->subObjects().sequenceEndId().handle().isNull()) << "a resident polyline ends its list";

    // An unclosed vertex is reported like any other open object.
    ASSERT_EQ(pl->openVertex(v, v0, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(db.openObjects().size(), 1u);
    EXPECT_EQ(db.openObjects()[0], v0);
    v->close();
}

TEST(SubObjects, FileHandlesOfVerticesAreKeptOrRefused)
{
    AcDbDatabase db;
    auto* pl = new AcDb3dPolyline();
    const AcDbObjectId v = pl->subObjects().append(new AcDb3dPolylineVertex({0, 0, 0}), *pl, AcDbHandle(0x500));
    pl->subObjects().setSequenceEnd(new AcDbSequenceEnd(), *pl, AcDbHandle(0x501));
    AcDbObjectId id;
    ASSERT_EQ(db.addAcDbObjectClosed(id, pl, db.modelSpaceId(), AcDbHandle(0x4FF)), Acad::eOk);
    EXPECT_EQ(v.handle(), AcDbHandle(0x500));
    EXPECT_EQ(pl->subObjects().sequenceEndId().handle(), AcDbHandle(0x501));

    auto* clash = new AcDb3dPolyline();
    clash->subObjects().append(new AcDb3dPolylineVertex({0, 0, 0}), *clash, AcDbHandle(0x500));
    EXPECT_EQ(db.addAcDbObjectClosed(id, clash), Acad::eDuplicateKey);
    EXPECT_EQ(clash->subObjects().ids()[0].database(), nullptr) << "nothing of a refused entity is bound";
    delete clash;
}

TEST(SubObjects, CloneCopiesVerticesAsNewObjects)
{
    AcDb2dPolyline pl;
    AcDbObjectId original;
    pl.appendVertex(original, new AcDb2dVertex({1, 1, 0}));
    std::unique_ptr<AcDb2dPolyline> copy(AcDb2dPolyline::cast(pl.clone()));
    ASSERT_TRUE(copy);
    const AcDbObjectId copied = copy->subObjects().ids().at(0);
    EXPECT_NE(copied, original);
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(copy->openVertex(v, copied, AcDb::kForWrite), Acad::eOk);
    v->setPosition({7, 7, 0});
    v->close();
    AcDb2dVertex* o = nullptr;
    ASSERT_EQ(pl.openVertex(o, original, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(o->position(), AcGePoint3d(1, 1, 0));
    o->close();
    EXPECT_EQ(copy->openVertex(v, original, AcDb::kForRead), Acad::eInvalidInput) << "not the copy's vertex";
}

TEST(SubObjects, ErasingTheEntityErasesItsVertices)
{
    AcDbDatabase db;
    auto* pl = new AcDb3dPolyline();
    AcDbObjectId v;
    pl->appendVertex(v, new AcDb3dPolylineVertex({0, 0, 0}));
    const AcDbObjectId id = addToModelSpace(db, pl);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(e->erase(), Acad::eOk);
    e->close();
    EXPECT_TRUE(v.isErased());
}

// How the pointer that tries the change was come by.
enum class Access { kOpenForRead, kClosedAfterWrite };

struct Change {
    const char* name;
    std::function<Acad::ErrorStatus(AcDbLine&)> apply;
};

const Change kChanges[] = {
    {"setEndPoint", [](AcDbLine& l) { return l.setEndPoint({9, 9, 9}); }},
    {"setColorIndex", [](AcDbLine& l) { return l.setColorIndex(1); }},
    {"setLayer", [](AcDbLine& l) { return l.setLayer("Other"); }},
    {"transformBy", [](AcDbLine& l) { return l.transformBy(AcGeMatrix3d::translation({5, 0, 0})); }},
    {"erase", [](AcDbLine& l) { return l.erase(); }},
};

// Used to go wrong: setEndPoint on a line opened for read, or through a pointer kept after close(),
// returned eOk and changed the drawing.
TEST(WriteRules, ChangesWithoutWriteAccessAreRefusedAndChangeNothing)
{
    for (Access access : {Access::kOpenForRead, Access::kClosedAfterWrite}) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.name) + (access == Access::kOpenForRead ? " open for read" : " after close"));
            AcDbDatabase db;
            const AcDbObjectId id = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
            AcDbLine* line = nullptr;
            ASSERT_EQ(acdbOpenObject(line, id, access == Access::kOpenForRead ? AcDb::kForRead : AcDb::kForWrite), Acad::eOk);
            if (access == Access::kClosedAfterWrite)
                line->close();
            db.setModifiedSinceRead(false);
#ifdef NDEBUG
            EXPECT_EQ(change.apply(*line), Acad::eNotOpenForWrite);
#else
            EXPECT_DEATH(change.apply(*line), "not open for write");
            continue;
#endif
            if (access == Access::kOpenForRead)
                line->close();
            EXPECT_EQ(line->endPoint(), AcGePoint3d(1, 0, 0));
            EXPECT_EQ(line->colorIndex(), 256);
            EXPECT_EQ(line->layer(), "0");
            EXPECT_FALSE(line->isErased());
            EXPECT_FALSE(db.isModifiedSinceRead());
            const AcDbDatabase::RefusedWrites refused = db.takeRefusedWrites();
            EXPECT_EQ(refused.count, 1u);
            ASSERT_EQ(refused.first.size(), 1u);
            EXPECT_EQ(refused.first[0].handle, id.handle());
            EXPECT_EQ(refused.first[0].className, "AcDbLine");
        }
    }
}

TEST(WriteRules, WriteAccessAndObjectsOutsideAnyDatabaseAllowChanges)
{
    AcDbLine loose({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(loose.setEndPoint({2, 0, 0}), Acad::eOk);

    AcDbDatabase db;
    const AcDbObjectId id = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(line->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(line->setEndPoint({3, 0, 0}), Acad::eOk);
    line->close();
    EXPECT_EQ(line->endPoint(), AcGePoint3d(3, 0, 0));
    EXPECT_EQ(db.takeRefusedWrites().count, 0u);
}

#ifdef NDEBUG
// Vertices change with their polyline: open for write, it may move them; open for read, it may not.
TEST(WriteRules, VerticesFollowTheirPolylinesAccess)
{
    AcDbDatabase db;
    auto* pl = new AcDb3dPolyline();
    AcDbObjectId vertexId;
    pl->appendVertex(vertexId, new AcDb3dPolylineVertex({0, 0, 0}));
    pl->appendVertex(new AcDb3dPolylineVertex({1, 0, 0}));
    const AcDbObjectId id = addToModelSpace(db, pl);

    AcDb3dPolyline* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(opened->transformBy(AcGeMatrix3d::translation({0, 5, 0})), Acad::eNotOpenForWrite);
    EXPECT_EQ(opened->setColorIndex(3), Acad::eNotOpenForWrite);
    AcDb3dPolylineVertex* vertex = nullptr;
    ASSERT_EQ(opened->openVertex(vertex, vertexId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(vertex->setPosition({7, 7, 7}), Acad::eNotOpenForWrite);
    EXPECT_EQ(vertex->position(), AcGePoint3d(0, 0, 0));
    vertex->close();
    ASSERT_EQ(opened->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(opened->transformBy(AcGeMatrix3d::translation({0, 5, 0})), Acad::eOk);
    EXPECT_EQ(opened->setColorIndex(3), Acad::eOk);
    opened->close();
    EXPECT_EQ(vertex->position(), AcGePoint3d(0, 5, 0));
    EXPECT_EQ(vertex->colorIndex(), 3);
}
#endif

}  // namespace

namespace {

void eraseEntity(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(object->erase(), Acad::eOk);
    object->close();
}

// A run that gave up a large picture erased it, but the erased entities kept their memory, so the
// zoom and the save queued after it ran out.
TEST(ObjectOpen, EntitiesMadeAndErasedSinceTheLastReleaseGoAndTheirIdsOpenAsErased)
{
    AcDbDatabase db;
    const AcDbObjectId older = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    const AcDbObjectId kept = addToModelSpace(db, new AcDbLine({0, 0, 0}, {2, 0, 0}));
    eraseEntity(older);
    EXPECT_EQ(db.releaseNewlyErased(), 1u);

    // Since then: an older entity erased (it may be brought back), new ones made, most erased again,
    // one of those still open.
    const AcDbObjectId before = addToModelSpace(db, new AcDbLine({0, 0, 0}, {3, 0, 0}));
    EXPECT_EQ(db.releaseNewlyErased(), 0u);
    eraseEntity(before);
    std::vector<AcDbObjectId> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, double(i), 0})));
    for (const AcDbObjectId& id : made)
        eraseEntity(id);
    AcDbObject* stillOpen = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(stillOpen, made[4], AcDb::kForRead, true), Acad::eOk);
    const std::size_t objects = db.numObjects();

    EXPECT_EQ(db.releaseNewlyErased(), 4u);
    EXPECT_EQ(db.numObjects(), objects) << "every id stays";
    AcDbObject* opened = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(opened, made[0], AcDb::kForRead, true), Acad::eWasErased);
    EXPECT_EQ(acdbOpenAcDbObject(opened, before, AcDb::kForRead, true), Acad::eOk) << "made before: kept";
    opened->close();
    stillOpen->close();

    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ms->entityIds(), (std::vector<AcDbObjectId>{kept, before, made[4]}));
    ms->close();
}

}  // namespace
