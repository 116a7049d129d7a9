// Walking the sub-objects of a complex entity.
#include "db/object_iterator.h"

#include "db/entity.h"

void AcDbObjectIterator::start(bool atEnd)
{
    m_pos = atEnd ? static_cast<std::ptrdiff_t>(m_ids.size()) - 1 : 0;
    if (atEnd) {
        while (m_pos >= 0 && m_ids[static_cast<std::size_t>(m_pos)].isErased())
            --m_pos;
    } else {
        skipErasedForward();
    }
}

bool AcDbObjectIterator::done() const
{
    return m_pos < 0 || m_pos >= static_cast<std::ptrdiff_t>(m_ids.size());
}

bool AcDbObjectIterator::step(bool backwards, bool skipErased)
{
    if (done())
        return false;
    do
        m_pos += backwards ? -1 : 1;
    while (skipErased && !done() && m_ids[static_cast<std::size_t>(m_pos)].isErased());
    return !done();
}

AcDbObjectId AcDbObjectIterator::objectId() const
{
    return done() ? AcDbObjectId() : m_ids[static_cast<std::size_t>(m_pos)];
}

AcDbEntity* AcDbObjectIterator::entity() const
{
    if (done())
        return nullptr;
    AcDbStub* stub = m_ids[static_cast<std::size_t>(m_pos)].stub();
    return stub ? AcDbEntity::cast(stub->object) : nullptr;
}

void AcDbObjectIterator::setPosition(AcDbObjectId id)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id) {
            m_pos = static_cast<std::ptrdiff_t>(i);
            return;
        }
    m_pos = static_cast<std::ptrdiff_t>(m_ids.size());
}

void AcDbObjectIterator::skipErasedForward()
{
    while (!done() && m_ids[static_cast<std::size_t>(m_pos)].isErased())
        ++m_pos;
}
