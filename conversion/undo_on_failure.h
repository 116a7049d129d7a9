// One entity's conversion as a unit: when it fails, the pictures it made so far are taken back and
// the run goes on with the next entity.
#pragma once

#include <cstddef>
#include <exception>
#include <new>

#include "conversion/created_id_list.h"
#include "conversion/output_entities.h"
#include "conversion/picture_budget.h"

namespace ozkpro {

// Runs convert, the conversion of one entity or piece (it appends what it creates to ids), and returns
// its result. When it throws (a host call that fails, a picture that is not finite), the entities it
// created are erased and taken off ids, and whenFailed is returned instead, for the caller to count the
// entity as not converted. Running out of memory, or past the run's budget, is not one entity's
// failure: it goes on up to the run.
template <class Convert>
int undoOnFailure(CreatedIdList& ids, int whenFailed, Convert&& convert)
{
    const std::size_t mark = ids.size();
    try {
        return convert();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const PictureTooLarge&) {
        throw;
    } catch (const std::exception&) {
        eraseOutputEntities(ids, mark);
        return whenFailed;
    }
}

}  // namespace ozkpro
