#pragma once
// Bullet's small heap blocks kept for reuse. Bullet allocates a broadphase proxy and tree nodes
// each time an object enters its world and frees them when it leaves, and its tree moves
// objects that start or stop moving from one set to another the same way; pooled objects taken
// and returned, and bodies waking and coming to rest, would call malloc every time. A freed
// block of up to 1 KiB goes to the free list of its size class and serves the next request of
// that class, so the memory Bullet holds stays at its peak for the life of the process.
//
// Installed by the first physics world before it makes any Bullet object; from then on every
// Bullet allocation of the process goes through it (blocks Bullet made before must not be freed
// after). Sanitized builds keep Bullet's own allocation, so that a use after free inside Bullet
// is still caught.
namespace sky::physics_detail {

void InstallBulletMemory();

}  // namespace sky::physics_detail
