// Selection sets and entity names, and the operations on the entities they name.
#pragma once

#include <cstdint>

#include "db/object_id.h"
#include "ed/ads.h"

// Prompts for objects (with the host's own "Select objects: " prompt when mode is null or "") or,
// with mode "X", takes all of the working database's model space. RTNORM with a set, RTCAN on cancel,
// RTERROR when nothing was selected.
int acedSSGet(const char* mode, const void* point1, const void* point2, const resbuf* filter, ads_name& ss);
int acedSSLength(const ads_name& ss, std::int32_t* length);
int acedSSName(const ads_name& ss, std::int32_t index, ads_name& entity);
// With no entity and no set: a new empty set. With an entity and no set: a new set of that entity.
// With both: adds the entity to the set (result names the same set).
int acedSSAdd(const ads_name* entity, const ads_name* ss, ads_name& result);
int acedSSFree(const ads_name& ss);

int acdbGetObjectId(AcDbObjectId& id, const ads_name& entity);
int acdbGetAdsName(ads_name& entity, AcDbObjectId id);
// Erases the named entity (or unerases an erased one).
int acdbEntDel(const ads_name& entity);
// Transforms every entity of the set by the matrix.
int acedXformSS(const ads_name& ss, ads_matrix matrix);

// Drags the set: the callback gets each cursor point (current UCS) and fills the matrix to apply.
// RTNORM with the picked point in result, RTCAN when cancelled.
using AcEdDragCallback = int (*)(ads_point point, ads_matrix matrix);
int acedDragGen(const ads_name& ss, const char* prompt, int cursor, AcEdDragCallback callback, ads_point result);
