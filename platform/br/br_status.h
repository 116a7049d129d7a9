// Results of the B-rep traversal interface.
#pragma once

namespace AcBr {

enum ErrorStatus {
    eOk = 0,
    eNotApplicable,       // the entity has no boundary representation (not a solid, region or body)
    eMissingGeometry,     // there is no shape to walk (an entity without data), or an edge without a curve
    eBrepChanged,         // the entity's data cannot be read; AcBrBrep::reason() says why
    eUnsuitableGeometry,  // a surface or curve of a kind that cannot be evaluated
    eNullObject,          // the object or traverser is not set, or the traversal is done
};

}  // namespace AcBr
