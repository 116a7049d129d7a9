// Multiline texts: their placement in their plane, their lines as the view lays them out, and their box.
#include "db/entities/mtext.h"

#include <algorithm>
#include <cmath>

#include "db/detail/grips.h"
#include "db/detail/plane.h"
#include "db/mtext_format.h"
#include "db/text_advance.h"

OZK_RX_DEFINE(AcDbMText, AcDbEntity)

namespace {

// Lines of multiline text stand 5/3 of their height apart, times the spacing factor, which the host
// keeps between 0.25 and 4.
constexpr double kLineSpacingInHeights = 5.0 / 3.0;
constexpr double kMinSpacingFactor = 0.25, kMaxSpacingFactor = 4.0;

bool isFinitePoint(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Appends a paragraph's lines, wrapped between words where a line would run past width (in text
// heights; none when it is not positive). Widths add up character by character, so each word is
// measured once.
void wrapParagraph(const std::string& paragraph, double width, std::vector<std::string>& lines)
{
    if (!(width > 0.0)) {
        lines.push_back(paragraph);
        return;
    }
    const double space = ozk::db::textAdvanceInHeights(" ");
    std::string line;
    double run = 0.0;
    std::size_t start = 0;
    while (start <= paragraph.size() && lines.size() < AcDbMText::kMaxShownLines) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos)
            end = paragraph.size();
        const std::string_view word(paragraph.data() + start, end - start);
        const double wordRun = ozk::db::textAdvanceInHeights(word);
        if (!line.empty() && run + space + wordRun > width) {
            lines.push_back(std::move(line));
            line.assign(word);
            run = wordRun;
        } else {
            if (!line.empty()) {
                line += ' ';
                run += space;
            }
            line += word;
            run += wordRun;
        }
        start = end + 1;
    }
    lines.push_back(std::move(line));
}

}  // namespace

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] {
        m_normal = n.normal();
        // The direction stays in the plane.
        const AcGeVector3d inPlane = m_direction - m_normal * m_direction.dotProduct(m_normal);
        m_direction = inPlane.isZeroLength() ? ozk::db::planeXAxis(m_normal) : inPlane.normal();
    });
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d)
{
    const AcGeVector3d inPlane = d - m_normal * d.dotProduct(m_normal);
    if (inPlane.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_direction = inPlane.normal(); });
}

double AcDbMText::rotation() const
{
    return ozk::db::angleInPlane(m_direction, m_normal);
}

Acad::ErrorStatus AcDbMText::setRotation(double angle)
{
    return change([&] {
        m_direction = ozk::db::planeXAxis(m_normal) * std::cos(angle) + ozk::db::planeYAxis(m_normal) * std::sin(angle);
    });
}

Acad::ErrorStatus AcDbMText::setDirectionForm(bool vector, bool angle)
{
    return change([&] {
        m_givesDirection = vector;
        m_givesRotation = angle;
    });
}

std::string AcDbMText::text() const
{
    std::string out;
    bool first = true;
    for (const std::string& paragraph : ozk::db::mtextParagraphs(m_contents)) {
        if (!first)
            out += '\n';
        out += paragraph;
        first = false;
    }
    return out;
}

Acad::ErrorStatus AcDbMText::setAttachment(int attachment)
{
    if (attachment < kTopLeft || attachment > kBottomRight)
        return Acad::eInvalidInput;
    return change([&] { m_attachment = static_cast<AttachmentPoint>(attachment); });
}

Acad::ErrorStatus AcDbMText::setActualSize(double width, double height)
{
    return change([&] {
        m_actualWidth = width;
        m_actualHeight = height;
    });
}

double AcDbMText::lineSpacing() const
{
    const double factor = std::isfinite(m_spacingFactor) ? m_spacingFactor : 1.0;
    return kLineSpacingInHeights * m_height * std::clamp(factor, kMinSpacingFactor, kMaxSpacingFactor);
}

std::vector<std::string> AcDbMText::wrappedLines() const
{
    std::vector<std::string> lines;
    const double width = std::isfinite(m_width) && m_height > 0.0 ? m_width / m_height : 0.0;
    for (const std::string& paragraph : ozk::db::mtextParagraphs(m_contents)) {
        if (lines.size() >= kMaxShownLines)
            break;
        wrapParagraph(paragraph, width, lines);
    }
    if (lines.size() > kMaxShownLines)
        lines.resize(kMaxShownLines);
    return lines;
}

std::vector<OzkShownTextLine> AcDbMText::shownLines() const
{
    if (!(m_height > 0.0) || !std::isfinite(m_height) || !isFinitePoint(m_location))
        return {};
    const std::vector<std::string> lines = wrappedLines();
    const double spacing = lineSpacing();
    const int column = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
    const double tall = m_height + spacing * static_cast<double>(lines.size() - 1);
    const double top = 0.5 * row * tall;
    const AcGeVector3d up = upDirection();
    const AcDb::TextHorzMode modes[] = {AcDb::kTextLeft, AcDb::kTextCenter, AcDb::kTextRight};
    std::vector<OzkShownTextLine> shown;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].empty())
            continue;
        OzkShownTextLine line;
        line.text = lines[k];
        line.position = m_location + up * (top - m_height - spacing * static_cast<double>(k));
        line.direction = m_direction;
        line.up = up;
        line.height = m_height;
        line.horizontal = modes[column];
        shown.push_back(std::move(line));
    }
    return shown;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const
{
    if (!isFinitePoint(m_location) || !std::isfinite(m_height))
        return Acad::eDegenerateGeometry;
    double width = m_actualWidth, tall = m_actualHeight;
    if (!(width > 0.0) || !(tall > 0.0)) {
        const std::vector<std::string> lines = wrappedLines();
        double longest = 0.0;
        for (const std::string& line : lines)
            longest = std::max(longest, ozk::db::textAdvanceInHeights(line) * m_height);
        if (!(width > 0.0))
            width = m_width > 0.0 ? m_width : longest;
        if (!(tall > 0.0))
            tall = m_height + lineSpacing() * static_cast<double>(std::max<std::size_t>(lines.size(), 1) - 1);
    }
    const int column = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
    const double x0 = -0.5 * column * width, y1 = 0.5 * row * tall;
    const AcGeVector3d up = upDirection();
    AcDbExtents box;
    for (double x : {x0, x0 + width})
        for (double y : {y1 - tall, y1})
            box.addPoint(m_location + m_direction * x + up * y);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return Acad::eNotApplicable;
    const AcGeVector3d up = upDirection();
    const AcGeVector3d newDir = m.apply(m_direction), newUp = m.apply(up);
    if (newDir.isZeroLength())
        return Acad::eNotApplicable;
    const AcGeVector3d dirUnit = newDir.normal();
    const AcGeVector3d upPart = newUp - dirUnit * newUp.dotProduct(dirUnit);
    if (upPart.isZeroLength())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    const double along = newDir.length(), across = upPart.length();
    m_location = m.apply(m_location);
    m_normal = dirUnit.crossProduct(upPart).normal();
    m_direction = dirUnit;
    m_height *= across;
    m_width *= along;
    m_definedHeight *= across;
    m_actualWidth *= along;
    m_actualHeight *= across;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const
{
    ozk::db::addGrip(points, osnapModes, geomIds, m_location, AcDb::kOsModeIns);
    return Acad::eOk;
}
