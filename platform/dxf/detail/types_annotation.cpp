// Tables of the annotations: MTEXT, LEADER, MULTILEADER (and MLEADER, its other name).
#include "db/database.h"
#include "db/entities/leader.h"
#include "db/entities/mleader.h"
#include "db/entities/mtext.h"
#include "db/symbol_table.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

std::string recordName(AcDbObjectId id, const std::string& fallback)
{
    const auto* record = id.isValid() ? AcDbSymbolTableRecord::cast(id.stub()->object) : nullptr;
    return record ? record->name() : fallback;
}

AcDbObjectId recordNamed(const BuildInput& in, const char* table, const std::string& name)
{
    return in.ctx.names && !name.empty() ? in.ctx.names->record(table, name) : AcDbObjectId();
}

// ---- MTEXT: world location and direction; the contents in pieces; a rotation in degrees.
struct MTextFields {
    AcGePoint3d location;
    double height = 0.0, width = 0.0;
    std::optional<double> definedHeight;
    int attachment = 1, flow = 1;
    TextChunks contents;
    std::string style;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::optional<AcGeVector3d> direction;
    std::optional<double> actualWidth, actualHeight;
    std::optional<double> rotation;
    int spacingStyle = 1;
    double spacingFactor = 1.0;
    GroupRun background, columns;
};

const Table<MTextFields> kMTextTable{"MTEXT", {{"AcDbMText", {
    {.code = 10, .member = &MTextFields::location},
    {.code = 40, .member = &MTextFields::height},
    {.code = 41, .member = &MTextFields::width},
    {.code = 46, .member = &MTextFields::definedHeight, .since = AcDb::DwgVersion::kR2007},
    {.code = 71, .member = &MTextFields::attachment},
    {.code = 72, .member = &MTextFields::flow},
    {.code = 1, .member = &MTextFields::contents},
    {.code = 7, .member = &MTextFields::style, .omitDefault = true},
    {.code = 210, .member = &MTextFields::normal, .omitDefault = true},
    {.code = 11, .member = &MTextFields::direction},
    {.code = 42, .member = &MTextFields::actualWidth},
    {.code = 43, .member = &MTextFields::actualHeight},
    {.code = 50, .member = &MTextFields::rotation},
    {.code = 73, .member = &MTextFields::spacingStyle},
    {.code = 44, .member = &MTextFields::spacingFactor},
    // The background fill and the columns follow in their own order, to the end of the subclass.
    {.code = 90, .member = &MTextFields::background, .omitDefault = true},
    {.code = 75, .member = &MTextFields::columns, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildMText(const MTextFields& f, BuildInput& in)
{
    auto t = std::make_unique<AcDbMText>();
    t->setNormal(fileNormal(f.normal));
    const bool givesDirection = f.direction && !f.direction->isZeroLength();
    if (!givesDirection || t->setDirection(*f.direction) != Acad::eOk)
        t->setRotation(degreesToRadians(f.rotation.value_or(0.0)));
    t->setDirectionForm(givesDirection, f.rotation.has_value());
    t->setLocation(f.location);
    t->setContents(in.ctx.decode(f.contents.fileBytes));
    t->setTextHeight(f.height);
    t->setWidth(f.width);
    t->setDefinedHeight(f.definedHeight.value_or(0.0));
    if (t->setAttachment(f.attachment) != Acad::eOk)
        in.ctx.fix(in.line, "multiline text attachment " + std::to_string(f.attachment) +
                                " is not one of 1..9; top left used");
    if (f.flow >= AcDbMText::kLtoR && f.flow <= AcDbMText::kByStyle)
        t->setFlowDirection(static_cast<AcDbMText::FlowDirection>(f.flow));
    t->setLineSpacingStyle(f.spacingStyle == 2 ? AcDbMText::kExactly : AcDbMText::kAtLeast);
    t->setLineSpacingFactor(f.spacingFactor);
    t->setActualSize(f.actualWidth.value_or(0.0), f.actualHeight.value_or(0.0));
    if (!f.style.empty()) {
        t->setTextStyleName(f.style);
        t->setTextStyle(recordNamed(in, "STYLE", f.style));
    }
    OzkDataGroups frame = f.background.groups;
    frame.insert(frame.end(), f.columns.groups.begin(), f.columns.groups.end());
    t->setFrameGroups(std::move(frame));
    return t;
}

void extractMText(const AcDbEntity& e, MTextFields& f, const SaveContext&)
{
    const auto& t = static_cast<const AcDbMText&>(e);
    f.location = t.location();
    f.height = t.textHeight();
    f.width = t.width();
    f.definedHeight = t.definedHeight();
    f.attachment = t.attachment();
    f.flow = t.flowDirection();
    f.contents.text = t.contents();
    f.style = recordName(t.textStyle(), t.textStyleName());
    f.normal = t.normal();
    const bool alongPlaneX = (t.direction() - AcGeMatrix3d::planeToWorld(t.normal()).apply(AcGeVector3d::kXAxis))
                                 .isZeroLength();
    if (t.givesDirection() || (!t.givesRotation() && !alongPlaneX))
        f.direction = t.direction();
    if (t.givesRotation())
        f.rotation = radiansToDegrees(t.rotation());
    if (t.actualWidth() != 0.0 || t.actualHeight() != 0.0) {
        f.actualWidth = t.actualWidth();
        f.actualHeight = t.actualHeight();
    }
    f.spacingStyle = t.lineSpacingStyle();
    f.spacingFactor = t.lineSpacingFactor();
    const OzkDataGroups& frame = t.frameGroups();
    (frame.empty() || frame.front().code != 90 ? f.columns : f.background).groups = frame;
}

// ---- LEADER: world vertices; its annotation by handle.
struct LeaderFields {
    std::string style;
    int arrowHead = 1, path = 0, annotation = 3, hookDirection = 0, hookLine = 0;
    double textHeight = 0.0, textWidth = 0.0;
    std::vector<AcGePoint3d> vertices;
    std::optional<int> color;
    AcDbHandle annotationHandle;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    AcGeVector3d horizontal = AcGeVector3d::kXAxis;
    AcGeVector3d blockOffset, annotationOffset;
};

const Table<LeaderFields> kLeaderTable{"LEADER", {{"AcDbLeader", {
    {.code = 3, .member = &LeaderFields::style},
    {.code = 71, .member = &LeaderFields::arrowHead},
    {.code = 72, .member = &LeaderFields::path},
    {.code = 73, .member = &LeaderFields::annotation},
    {.code = 74, .member = &LeaderFields::hookDirection},
    {.code = 75, .member = &LeaderFields::hookLine},
    {.code = 40, .member = &LeaderFields::textHeight},
    {.code = 41, .member = &LeaderFields::textWidth},
    {.code = 76, .member = +[](const LeaderFields& f) { return f.vertices.size(); }},
    {.code = 10, .member = &LeaderFields::vertices},
    {.code = 77, .member = &LeaderFields::color},
    {.code = 340, .member = &LeaderFields::annotationHandle},
    {.code = 210, .member = &LeaderFields::normal, .omitDefault = true},
    {.code = 211, .member = &LeaderFields::horizontal, .omitDefault = true},
    {.code = 212, .member = &LeaderFields::blockOffset, .omitDefault = true},
    {.code = 213, .member = &LeaderFields::annotationOffset, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildLeader(const LeaderFields& f, BuildInput& in)
{
    auto leader = std::make_unique<AcDbLeader>();
    leader->setVertices(f.vertices);
    leader->setHasArrowHead(f.arrowHead != 0);
    leader->setSplined(f.path == 1);
    leader->setAnnoType(f.annotation >= 0 && f.annotation <= 3 ? static_cast<AcDbLeader::AnnoType>(f.annotation)
                                                               : AcDbLeader::kNoAnno);
    leader->setHookLine(f.hookLine != 0, f.hookDirection == 0);
    leader->setAnnoSize(f.textHeight, f.textWidth);
    leader->setByBlockColor(f.color);
    leader->setAnnotationHandle(f.annotationHandle);
    leader->setNormal(fileNormal(f.normal));
    leader->setHorizontalDirection(f.horizontal.isZeroLength() ? AcGeVector3d::kXAxis : f.horizontal);
    leader->setOffsets(f.blockOffset, f.annotationOffset);
    leader->setDimensionStyleName(f.style);
    leader->setDimensionStyle(recordNamed(in, "DIMSTYLE", f.style));
    return leader;
}

void extractLeader(const AcDbEntity& e, LeaderFields& f, const SaveContext&)
{
    const auto& leader = static_cast<const AcDbLeader&>(e);
    f.style = recordName(leader.dimensionStyle(), leader.dimensionStyleName());
    f.arrowHead = leader.hasArrowHead() ? 1 : 0;
    f.path = leader.isSplined() ? 1 : 0;
    f.annotation = leader.annoType();
    f.hookDirection = leader.hookLineOpposite() ? 0 : 1;
    f.hookLine = leader.hasHookLine() ? 1 : 0;
    f.textHeight = leader.annoHeight();
    f.textWidth = leader.annoWidth();
    f.vertices = leader.vertices();
    f.color = leader.byBlockColor();
    f.annotationHandle = leader.annotationHandle();
    f.normal = leader.normal();
    f.horizontal = leader.horizontalDirection();
    f.blockOffset = leader.blockOffset();
    f.annotationOffset = leader.annotationOffset();
}

// ---- MULTILEADER: its own subclass whole, as the drawing gives it.
struct MLeaderFields {
    GroupRun groups;
};

const Table<MLeaderFields> kMLeaderTable{"MULTILEADER", {{"AcDbMLeader", {
    {.code = kWholeSection, .member = &MLeaderFields::groups},
}}}};
const Table<MLeaderFields> kMLeaderOtherTable{"MLEADER", {{"AcDbMLeader", {
    {.code = kWholeSection, .member = &MLeaderFields::groups},
}}}};

std::unique_ptr<AcDbEntity> buildMLeader(const MLeaderFields& f, BuildInput&)
{
    auto leader = std::make_unique<AcDbMLeader>();
    leader->setGroups(f.groups.groups);
    return leader;
}

void extractMLeader(const AcDbEntity& e, MLeaderFields& f, const SaveContext&)
{
    f.groups.groups = static_cast<const AcDbMLeader&>(e).groups();
}

}  // namespace

std::vector<const EntityType*> annotationEntityTypes()
{
    static const TableEntityType<MTextFields> mtext(kMTextTable, {AcDbMText::desc()}, buildMText, extractMText);
    static const TableEntityType<LeaderFields> leader(kLeaderTable, {AcDbLeader::desc()}, buildLeader, extractLeader);
    static const TableEntityType<MLeaderFields> mleader(kMLeaderTable, {AcDbMLeader::desc()}, buildMLeader,
                                                        extractMLeader);
    // Read under its other name, written under the first.
    static const TableEntityType<MLeaderFields> other(kMLeaderOtherTable, {}, buildMLeader, extractMLeader);
    return {&mtext, &leader, &mleader, &other};
}

}  // namespace ozk::dxf::detail
