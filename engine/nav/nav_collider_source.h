// Static box colliders as navigation solids: walls and crates authored with
// physics colliders block the navigation mesh without a second description.
#pragma once

namespace sl {

class NavSystem;

/// Makes every later bake add each live, solid BoxCollider on a static object
/// or under one as a solid box (its top stays walkable when there is room on
/// it).
void addStaticColliderSource(NavSystem& nav);

}  // namespace sl
