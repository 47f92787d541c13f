#pragma once

// Start-up of the vector unit, called first at the top of each program's main:
// clears `vecerror` and registers the stream type numbers of the unit, in this
// order: 11500 realitem, 50 collection (read only), 11501 dynavec, 11502 dynamat.
void init_vectors();
