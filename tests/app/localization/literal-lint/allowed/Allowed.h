// Texts no user reads: 「保存」 in a comment is fine.
inline void allowed(Label* label, bool ja) {
    label->setObjectName(QStringLiteral("detail.save"));
    label->setProperty("kind", QStringLiteral("primary"));
    label->setText(QStringLiteral("<b>%1</b>").arg(text));
    label->setToolTip(QStringLiteral(" \u00B7 "));
    label->setWindowTitle(QStringLiteral("Ovra"));
    std::cerr << "保存 failed: " << reason << '\n';
    const char* url = "https://example.org/ja//x"; /* 「保存」 */
    // not user-visible: a font probe
    const QString probe = ja ? QStringLiteral("Ag\u3042") : QStringLiteral("Ag");
}
