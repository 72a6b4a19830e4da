#pragma once

// Puts the user's services in place, once, after the Director and the HTTP
// client pool and before the first sign-in: the usage and session reports
// and the user-data requests (over the HTTP client pool, their retries on the
// scheduler), each where the stores and the quote dispatcher look for them
// (the settings', calendar's and favourites' neighbours, NetNeighbours).
// The price-alert, news and user-message handlers are in the dispatcher's
// table from its start.
void registerUserServices();
