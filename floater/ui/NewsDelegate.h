#pragma once

// Told of the news popup's life (the main window).
class NewsDelegate {
public:
    virtual ~NewsDelegate() = default;
    virtual void onNewsShown() {}
    virtual void onNewsClosed() = 0;
};
