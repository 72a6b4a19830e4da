#pragma once

// What the history files of a pane tell the pane.
class HistoryFileClient {
public:
    virtual ~HistoryFileClient() = default;

    // The server answered a query: the loading animation stops; with allGot
    // there are no older files and the history is complete.
    virtual void onHistoryNamesReceived(bool allGot) = 0;
};
