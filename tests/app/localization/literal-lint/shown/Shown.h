// Each line below shows a user a text written outside the string table.
inline void shown(Label* label, bool ja) {
    label->setText(QStringLiteral("保存"));
    label->setToolTip(ja ? QStringLiteral("Save") : QString());
    label->setAccessibleName(QStringLiteral("Save artwork"));
    label->setTitle("\u300A");
}
